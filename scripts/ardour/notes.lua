ardour {
	["type"]    = "dsp",
	name        = "Vorlano Test Notes",
	category    = "Utility",
	license     = "MIT",
	author      = "Vorlano",
	description = [[Deterministic MIDI that replaces the input, at transport samples (48 kHz): note 60 velocity 100 from 4800 to 24000 on channel 1, note 64 velocity 64 from 30000 to 36000 on channel 2; nothing while the transport stands. host-checks.sh plays the same notes through vorlano-host.]]
}

function dsp_ioconfig () return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } } end

local events = {
	{ 4800, { 0x90, 60, 100 } }, { 24000, { 0x80, 60, 0 } },
	{ 30000, { 0x91, 64, 64 } }, { 36000, { 0x81, 64, 0 } },
}

function dsp_run (_, _, n_samples)
	if not Session:transport_rolling () then return end
	local pos = Session:transport_sample ()
	local out = 1
	for _, e in ipairs (events) do
		if e[1] >= pos and e[1] < pos + n_samples then
			midiout[out] = { time = e[1] - pos + 1, data = e[2] }
			out = out + 1
		end
	end
end
