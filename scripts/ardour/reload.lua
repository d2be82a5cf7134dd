-- ardour7-lua reload.lua SESSION_DIR OUT_DIR LENGTH [start=SAMPLE]
-- Reopens a session that render.lua or render_midi.lua saved (the plug-in restores its state, the
-- tempo map comes back with the session) and exports the same LENGTH samples from SAMPLE (default
-- 0) again to OUT_DIR/out.wav.
local ex = dofile (os.getenv ("VORLANO_ARDOUR_SCRIPTS") .. "/export.lua")
local dir, outdir, length = arg[1], arg[2], tonumber (arg[3])

AudioEngine:set_backend ("None (Dummy)", "", "")
if not load_session (dir, "t") then ex.die ("load_session") end
local _, transport = ex.options (arg, 4)
ex.say ("tempo " .. Temporal.TempoMap.read ():quarters_per_minute_at (Temporal.timepos_t (0)))
for r in Session:get_routes ():iter () do
	local i = 0
	while not r:nth_plugin (i):isnil () do
		print ("route", r:name (), "processor", i, r:nth_plugin (i):display_name ())
		i = i + 1
	end
end
ex.say ("RENDER-SAVED")  -- nothing to save: the export is all this script does
ex.run (outdir, length, transport.start)
ex.finish ()
