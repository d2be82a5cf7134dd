-- ardour7-lua render_recorded.lua SESSION_DIR PLUGIN_TITLE OUT_DIR LENGTH [INDEX=VALUE ...]
-- The plug-in on a track that plays a recording, where Ardour compensates the plug-in's latency by
-- reading the recording ahead. Makes a new session on the Dummy backend with two stereo tracks:
-- "G" plays the deterministic source into the input of "R", which records it from the start of
-- the timeline for a little more than LENGTH samples ("RECORDED LEFT.wav RIGHT.wav OFFSET": the
-- take's files, OFFSET the sample of the files at the timeline's start). Then the source goes, R
-- plays its recording through the VST 3 plug-in with each INDEX=VALUE set (Ardour's control index,
-- plain value), prints the latency Ardour takes ("latency N"), saves the session and exports
-- LENGTH samples from 0 to OUT_DIR/out.wav. Needs VORLANO_ARDOUR_SCRIPTS (the folder of this script).
local ex = dofile (os.getenv ("VORLANO_ARDOUR_SCRIPTS") .. "/export.lua")
local dir, title, outdir, length = arg[1], arg[2], arg[3], tonumber (arg[4])
local nogroup = PBD.GroupControlDisposition.NoGroup

AudioEngine:set_backend ("None (Dummy)", "", "")
if not create_session (dir, "t", 48000) then ex.die ("create_session") end
local settings = ex.options (arg, 5)

local function track (name)
	local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true, false)
	if tracks:size () ~= 1 then ex.die ("new_audio_track " .. name) end
	return tracks:front ()
end
local g, r = track ("G"), track ("R")
local src = ARDOUR.LuaAPI.new_luaproc (Session, "Vorlano Test Source")
if src:isnil () then ex.die ("source") end
if g:add_processor_by_index (src, 0, nil, true) ~= 0 then ex.die ("add source") end
g:output ():disconnect_all (nil)
r:input ():disconnect_all (nil)
for c = 0, 1 do
	if g:output ():connect (g:output ():audio (c), r:input ():audio (c):name (), nil) ~= 0 then
		ex.die ("connect G to R")
	end
end

-- The Dummy backend runs in real time: record for the length and a second more.
r:rec_enable_control ():set_value (1, nogroup)
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
local wait = math.ceil (length / Session:nominal_sample_rate () * 10) + 10
for _ = 1, wait do ARDOUR.LuaAPI.usleep (100000) end
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
for _ = 1, 50 do
	ARDOUR.LuaAPI.usleep (100000)
	if not Session:transport_rolling () and r:playlist ():region_list ():size () > 0 then break end
end
r:rec_enable_control ():set_value (0, nogroup)
if Session:actively_recording () then ex.die ("still recording") end
local regions = r:playlist ():region_list ()
if regions:size () ~= 1 then ex.die ("the take made " .. regions:size () .. " regions") end
local take
for region in regions:iter () do take = region:to_audioregion () end
if take:position ():samples () ~= 0 then ex.die ("the take starts at " .. take:position ():samples ()) end
if take:length ():samples () < length + 1024 then ex.die ("the take is only " .. take:length ():samples () .. " samples long") end
-- A region fades in and out over its first and last 64 samples unless told otherwise; the plug-in
-- is to hear the recording as it is.
take:set_fade_in_active (false)
take:set_fade_out_active (false)
local files = {}
for c = 0, 1 do files[#files + 1] = take:source (c):to_filesource ():path () end
ex.say (string.format ("RECORDED %s %s %d", files[1], files[2], take:start ():samples ()))

if g:remove_processor (src, nil, true) ~= 0 then ex.die ("remove the source") end
local p = ARDOUR.LuaAPI.new_plugin (Session, title, ARDOUR.PluginType.VST3, "")
if p:isnil () then ex.die ("new_plugin " .. title) end
if r:add_processor_by_index (p, 0, nil, true) ~= 0 then ex.die ("add plugin") end
ex.configure (p, settings)
r:gain_control ():set_value (1, nogroup)
if Session:save_state ("", false, false, false, false, false) ~= 0 then ex.die ("save_state") end
ex.say ("RENDER-SAVED")
ex.run (outdir, length)
ex.finish ()
