-- ardour7-lua render.lua SESSION_DIR PLUGIN_TITLE OUT_DIR LENGTH [INDEX=VALUE ...] [tempo=BPM]
--                       [start=SAMPLE]
-- Makes a new session on the Dummy backend (at tempo BPM, default 120) with one stereo track: the
-- deterministic source, then the VST 3 plug-in (none for an empty title), each INDEX=VALUE set on
-- it (Ardour's control index, plain value), unity fader; prints the latency Ardour takes from the
-- plug-in ("latency N"), saves the session and exports LENGTH samples from SAMPLE (default 0) to
-- OUT_DIR/out.wav. Needs VORLANO_ARDOUR_SCRIPTS (the folder of this script).
local ex = dofile (os.getenv ("VORLANO_ARDOUR_SCRIPTS") .. "/export.lua")
local dir, title, outdir, length = arg[1], arg[2], arg[3], tonumber (arg[4])

-- Before the session: the default backend instance shifts exports by 272 samples.
AudioEngine:set_backend ("None (Dummy)", "", "")
if not create_session (dir, "t", 48000) then ex.die ("create_session") end
local settings, transport = ex.options (arg, 5)
if transport.tempo then ex.set_tempo (transport.tempo) end

local tracks = Session:new_audio_track (2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false)
if tracks:size () ~= 1 then ex.die ("new_audio_track") end
local t = tracks:front ()

local src = ARDOUR.LuaAPI.new_luaproc (Session, "Vorlano Test Source")
if src:isnil () then ex.die ("source") end
if t:add_processor_by_index (src, 0, nil, true) ~= 0 then ex.die ("add source") end

if title ~= "" then
	local p = ARDOUR.LuaAPI.new_plugin (Session, title, ARDOUR.PluginType.VST3, "")
	if p:isnil () then ex.die ("new_plugin " .. title) end
	if t:add_processor_by_index (p, 1, nil, true) ~= 0 then ex.die ("add plugin") end
	local plugin = p:to_plugininsert ():plugin (0)
	print ("plugin", plugin:name (), "controls", plugin:parameter_count ())
	ex.configure (p, settings)
end

t:gain_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
if Session:save_state ("", false, false, false, false, false) ~= 0 then ex.die ("save_state") end
ex.say ("RENDER-SAVED")
ex.run (outdir, length, transport.start)
ex.finish ()
