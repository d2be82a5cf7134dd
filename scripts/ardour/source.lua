ardour {
	["type"]    = "dsp",
	name        = "Vorlano Test Source",
	category    = "Utility",
	license     = "MIT",
	author      = "Vorlano",
	description = [[Deterministic test signal that replaces the input: a 1 kHz sine of amplitude 0.5 whose phase follows the transport position, so every export starts with the same samples (wavtool.py source writes the same signal); silence while the transport stands, so a plug-in with memory (a delay, a reverb) enters the export as fresh as a new instance]]
}

function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end

local rate = 48000
function dsp_init (r) rate = r end

function dsp_run (ins, outs, n_samples)
	local pos = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	local a = {}
	for s = 1, n_samples do
		a[s] = rolling and 0.5 * math.sin (2 * math.pi * 1000 * (pos + s - 1) / rate) or 0
	end
	for c = 1, #outs do outs[c]:set_table (a, n_samples) end
end
