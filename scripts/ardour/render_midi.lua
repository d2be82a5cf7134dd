-- ardour7-lua render_midi.lua SESSION_DIR INSTRUMENT_TITLE OUT_DIR LENGTH [INDEX=VALUE ...]
--                            [tempo=BPM] [start=SAMPLE]
-- Makes a new session on the Dummy backend (at tempo BPM, default 120) with one MIDI track: the
-- deterministic notes of notes.lua, then the VST 3 instrument with each INDEX=VALUE set (Ardour's
-- control index, plain value), stereo out, unity fader; saves the session and exports LENGTH
-- samples from SAMPLE (default 0) to OUT_DIR/out.wav. Needs VORLANO_ARDOUR_SCRIPTS (the folder
-- of this script).
local ex = dofile (os.getenv ("VORLANO_ARDOUR_SCRIPTS") .. "/export.lua")
local dir, title, outdir, length = arg[1], arg[2], arg[3], tonumber (arg[4])

AudioEngine:set_backend ("None (Dummy)", "", "")
if not create_session (dir, "t", 48000) then ex.die ("create_session") end
local settings, transport = ex.options (arg, 5)
if transport.tempo then ex.set_tempo (transport.tempo) end

local info = ARDOUR.LuaAPI.new_plugin_info (title, ARDOUR.PluginType.VST3)
if info:isnil () then ex.die ("no VST 3 instrument " .. title) end
local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                      ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), false, info,
                                      nil, nil, 1, "M", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true, false)
if tracks:size () ~= 1 then ex.die ("new_midi_track") end
local t = tracks:front ()

local notes = ARDOUR.LuaAPI.new_luaproc (Session, "Vorlano Test Notes")
if notes:isnil () then ex.die ("notes") end
if t:add_processor_by_index (notes, 0, nil, true) ~= 0 then ex.die ("add notes") end

local p = t:nth_plugin (1)
if p:isnil () then ex.die ("the instrument is not on the track") end
print ("instrument", p:display_name ())
ex.configure (p, settings)

t:gain_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
if Session:save_state ("", false, false, false, false, false) ~= 0 then ex.die ("save_state") end
ex.say ("RENDER-SAVED")
ex.run (outdir, length, transport.start)
ex.finish ()
