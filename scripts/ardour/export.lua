-- Shared by the session scripts: export frames 0..LENGTH of the session as a 32-bit float WAV
-- named out.wav into OUT_DIR, with the preset float-wav.preset installs.
local M = {}
M.preset = "5d6f1c7a-2b3e-4f80-9a1d-7c4e2b9f0a11"
-- Printed lines are flushed at once: the log must hold them even if the tool dies later.
function M.say (text) print (text); io.stdout:flush () end
function M.die (msg) M.say ("RENDER-FAIL: " .. msg); os.exit (1) end
function M.run (outdir, length)
	local ex = Session:simple_export ()
	if not ex:set_preset (M.preset) then M.die ("export preset not found") end
	ex:set_folder (outdir)
	ex:set_name ("out")
	ex:set_range (0, length)
	if not ex:check_outputs () then M.die ("check_outputs") end
	if not ex:run_export () then M.die ("run_export") end
	M.say (string.format ("RENDER-OK rate %d block %d", Session:nominal_sample_rate (), Session:get_block_size ()))
end
return M
