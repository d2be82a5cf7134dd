-- Shared by the session scripts: export LENGTH samples of the session from START (default 0) as a
-- 32-bit float WAV named out.wav into OUT_DIR, with the preset float-wav.preset installs; and the
-- transport options the render scripts take beside their INDEX=VALUE settings.
local M = {}
M.preset = "5d6f1c7a-2b3e-4f80-9a1d-7c4e2b9f0a11"
-- Printed lines are flushed at once: the log must hold them even if the tool dies later.
function M.say (text) print (text); io.stdout:flush () end
function M.die (msg) M.say ("RENDER-FAIL: " .. msg); os.exit (1) end
-- Before an export Ardour runs its engine for this many seconds with the transport stopped (its
-- export pre-roll); host-checks.sh gives vorlano-host the same idle time (--preroll).
M.preroll = 2
function M.run (outdir, length, start)
	start = start or 0
	ARDOUR.config ():set_export_preroll (M.preroll)
	local ex = Session:simple_export ()
	if not ex:set_preset (M.preset) then M.die ("export preset not found") end
	ex:set_folder (outdir)
	ex:set_name ("out")
	ex:set_range (start, start + length)
	if not ex:check_outputs () then M.die ("check_outputs") end
	if not ex:run_export () then M.die ("run_export") end
	M.say (string.format ("RENDER-OK rate %d block %d from %d", Session:nominal_sample_rate (),
	                      Session:get_block_size (), start))
end
-- Ends the script once its work is done. Ardour 7.3's session tool often dies in its own heap
-- while it tears a session down after an export (also with only its own plug-ins); leaving at once
-- skips that teardown. The scripts save their session before they export, for the same reason.
function M.finish ()
	io.stdout:flush ()
	os.exit (0)
end
-- Splits arguments from FIRST on into INDEX=VALUE plug-in settings (a list of {index, value}) and
-- transport options: tempo=BPM (one tempo for the whole session) and start=SAMPLE (where the
-- export begins).
function M.options (args, first)
	local settings, transport = {}, { start = 0 }
	for i = first, #args do
		local index, value = string.match (args[i], "^(%d+)=(.+)$")
		local key, number = string.match (args[i], "^(%a+)=([%d.]+)$")
		if index then
			settings[#settings + 1] = { tonumber (index), tonumber (value) }
		elseif key == "tempo" or key == "start" then
			transport[key] = tonumber (number)
		else
			M.die ("bad setting " .. args[i])
		end
	end
	return settings, transport
end
-- Sets each {index, value} of SETTINGS on the plug-in processor P (Ardour's control index, plain
-- value), then prints the latency Ardour takes from it ("latency N").
function M.configure (p, settings)
	for _, setting in ipairs (settings) do
		local index, value = setting[1], setting[2]
		if not ARDOUR.LuaAPI.set_processor_param (p, index, value) then
			M.die ("set_processor_param " .. index .. "=" .. value)
		end
		local ok = false
		print ("set", index, ARDOUR.LuaAPI.get_processor_param (p, index, ok))
	end
	M.say ("latency " .. p:signal_latency ())
end
-- The session's one tempo, in quarter notes per minute, from its start on.
function M.set_tempo (bpm)
	local map = Temporal.TempoMap.fetch_writable ()
	map:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (map)
	local now = Temporal.TempoMap.read ():quarters_per_minute_at (Temporal.timepos_t (0))
	if math.abs (now - bpm) > 1e-9 then M.die ("the tempo stayed at " .. now) end
	M.say ("tempo " .. now)
end
return M
