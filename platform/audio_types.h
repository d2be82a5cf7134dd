// Plain records and constants of the audio component interface: stream formats, buffers, time
// stamps, parameters, presets, host callbacks and the component head. The calls that use them are
// in audio_toolbox.h. Layouts have the sizes that component code and hosts rely on; the
// static_asserts at the end pin them.
#pragma once

#include "platform/base_types.h"

// ---- status codes --------------------------------------------------------------------------------
enum : OSStatus {
  // Errors here are negative and noErr (base_types.h) is 0, so a caller can test a status against
  // noErr without knowing the code. The enum is unscoped with OSStatus as its base, so the names
  // return and compare directly as plain status values.
  kAudio_ParamError = -50,
  kAudioUnitErr_InvalidProperty = -10879,
  kAudioUnitErr_InvalidParameter = -10878,
  kAudioUnitErr_InvalidElement = -10877,
  kAudioUnitErr_NoConnection = -10876,
  kAudioUnitErr_FailedInitialization = -10875,
  kAudioUnitErr_TooManyFramesToProcess = -10874,
  kAudioUnitErr_InvalidFile = -10871,
  kAudioUnitErr_UnknownFileType = -10870,
  kAudioUnitErr_FormatNotSupported = -10868,
  kAudioUnitErr_Uninitialized = -10867,
  kAudioUnitErr_InvalidScope = -10866,
  kAudioUnitErr_PropertyNotWritable = -10865,
  kAudioUnitErr_CannotDoInCurrentContext = -10863,
  kAudioUnitErr_InvalidPropertyValue = -10851,
  kAudioUnitErr_PropertyNotInUse = -10850,
  kAudioUnitErr_Initialized = -10849,
  kAudioUnitErr_InvalidOfflineRender = -10848,
  kAudioUnitErr_Unauthorized = -10847,
  kAudioComponentErr_InstanceInvalidated = -66749,
  // Written in decimal because the literal 0x80008001 is unsigned and does not fit a signed 32-bit
  // enumerator; the compiler would reject it as narrowing. The same bits read as signed give 32769
  // - 2147483648 = -2147450879.
  badComponentSelector = -2147450879,  // 0x80008001
};

// ---- scopes, elements, identifiers -----------------------------------------------------------------
using AudioUnitPropertyID = UInt32;
using AudioUnitScope = UInt32;
using AudioUnitElement = UInt32;
using AudioUnitParameterID = UInt32;
using AudioUnitParameterValue = Float32;
using AudioUnitRenderActionFlags = UInt32;
using AudioFormatID = UInt32;
using AudioFormatFlags = UInt32;
using MusicDeviceInstrumentID = UInt32;
using MusicDeviceGroupID = UInt32;
using NoteInstanceID = UInt32;

// A property or parameter is addressed by three numbers together: its ID, one of these scopes and
// an element inside that scope. The same ID under Input and Output can therefore name two
// different values.
enum : AudioUnitScope {
  kAudioUnitScope_Global = 0,
  kAudioUnitScope_Input = 1,
  kAudioUnitScope_Output = 2,
};

// These numbers cross the boundary between host and component, so they must not be renumbered, and
// the gaps are not free slots. The ID also fixes the type behind the untyped data pointer:
// StreamFormat carries an AudioStreamBasicDescription, MakeConnection an AudioUnitConnection,
// SetRenderCallback an AURenderCallbackStruct and HostCallbacks a HostCallbackInfo.
enum : AudioUnitPropertyID {
  kAudioUnitProperty_ClassInfo = 0,
  kAudioUnitProperty_MakeConnection = 1,
  kAudioUnitProperty_SampleRate = 2,
  kAudioUnitProperty_ParameterList = 3,
  kAudioUnitProperty_ParameterInfo = 4,
  kAudioUnitProperty_StreamFormat = 8,
  kAudioUnitProperty_ElementCount = 11,
  kAudioUnitProperty_Latency = 12,
  kAudioUnitProperty_SupportedNumChannels = 13,
  kAudioUnitProperty_MaximumFramesPerSlice = 14,
  kAudioUnitProperty_ParameterValueStrings = 16,
  kAudioUnitProperty_TailTime = 20,
  kAudioUnitProperty_BypassEffect = 21,
  kAudioUnitProperty_LastRenderError = 22,
  kAudioUnitProperty_SetRenderCallback = 23,
  kAudioUnitProperty_FactoryPresets = 24,
  kAudioUnitProperty_HostCallbacks = 27,
  kAudioUnitProperty_InPlaceProcessing = 29,
  kAudioUnitProperty_CocoaUI = 31,
  kAudioUnitProperty_PresentPreset = 36,
  kAudioUnitProperty_OfflineRender = 37,
  kMusicDeviceProperty_InstrumentCount = 1000,
};

// ---- component selectors (the Lookup table) --------------------------------------------------------
enum : SInt16 {
  // Values must fit SInt16, the argument type of AudioComponentPlugInInterface::Lookup. Each
  // selector stands for one function signature, which the caller has to know in order to cast what
  // Lookup returns.
  kAudioUnitInitializeSelect = 1,
  kAudioUnitUninitializeSelect = 2,
  kAudioUnitGetPropertyInfoSelect = 3,
  kAudioUnitGetPropertySelect = 4,
  kAudioUnitSetPropertySelect = 5,
  kAudioUnitGetParameterSelect = 6,
  kAudioUnitSetParameterSelect = 7,
  kAudioUnitResetSelect = 9,
  kAudioUnitAddPropertyListenerSelect = 10,
  kAudioUnitRemovePropertyListenerSelect = 11,
  kAudioUnitRenderSelect = 14,
  kAudioUnitAddRenderNotifySelect = 15,
  kAudioUnitRemoveRenderNotifySelect = 16,
  kAudioUnitScheduleParametersSelect = 17,
  kAudioUnitRemovePropertyListenerWithUserDataSelect = 18,
  kMusicDeviceMIDIEventSelect = 0x0101,
  kMusicDeviceSysExSelect = 0x0102,
  kMusicDeviceStartNoteSelect = 0x0105,
  kMusicDeviceStopNoteSelect = 0x0106,
};

// ---- component description and head -----------------------------------------------------------------
struct AudioComponentDescription {
  OSType componentType;
  OSType componentSubType;
  OSType componentManufacturer;
  UInt32 componentFlags;
  UInt32 componentFlagsMask;
};

enum : OSType {
  // fourCC puts the first character in the top byte whatever the host byte order: "aufx" becomes
  // 0x61756678. Codes can thus be compared as plain integers.
  kAudioUnitType_Effect = fourCC("aufx"),
  kAudioUnitType_MusicDevice = fourCC("aumu"),
};
enum : UInt32 { kAudioComponentFlag_Unsearchable = 1 };

// Only declared here, so code that includes just this header can pass pointers to these types but
// cannot read, copy or size them.
struct OpaqueAudioComponent;
struct ComponentInstanceRecord;
using AudioComponent = OpaqueAudioComponent*;
using AudioComponentInstance = ComponentInstanceRecord*;
using AudioUnit = AudioComponentInstance;
using MusicDeviceComponent = AudioComponentInstance;

using AudioComponentMethod = OSStatus (*)(void* self, ...);
// A component record can place this struct first, so that one pointer serves both as the interface
// and as self. Lookup returns a generic variadic pointer; cast it to the real signature of the
// selector before calling, because calling a non-variadic function through the variadic type is
// undefined.
struct AudioComponentPlugInInterface {
  OSStatus (*Open)(void* self, AudioComponentInstance instance);
  OSStatus (*Close)(void* self);
  AudioComponentMethod (*Lookup)(SInt16 selector);
  void* reserved;
};
using AudioComponentFactoryFunction = AudioComponentPlugInInterface* (*)(const AudioComponentDescription*);

// ---- stream formats and buffers ----------------------------------------------------------------------
struct AudioStreamBasicDescription {
  Float64 mSampleRate;
  AudioFormatID mFormatID;
  AudioFormatFlags mFormatFlags;
  UInt32 mBytesPerPacket;
  UInt32 mFramesPerPacket;
  // For non-interleaved audio this and mBytesPerPacket count one channel only, since each channel
  // has its own buffer. Stereo 32-bit float has 4 bytes per frame non-interleaved but 8
  // interleaved, with mChannelsPerFrame 2 in both cases.
  UInt32 mBytesPerFrame;
  UInt32 mChannelsPerFrame;
  UInt32 mBitsPerChannel;
  UInt32 mReserved;
};

enum : AudioFormatID { kAudioFormatLinearPCM = fourCC("lpcm") };
enum : AudioFormatFlags {
  kAudioFormatFlagIsFloat = 1u << 0,
  kAudioFormatFlagIsBigEndian = 1u << 1,
  kAudioFormatFlagIsSignedInteger = 1u << 2,
  kAudioFormatFlagIsPacked = 1u << 3,
  kAudioFormatFlagIsNonInterleaved = 1u << 5,
  // Evaluates to 1 | 8 = 9. The big-endian bit is absent, so this describes little-endian samples,
  // which is host order on a little-endian machine. Adding the non-interleaved bit gives 9 | 32 =
  // 41.
  kAudioFormatFlagsNativeFloatPacked = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked,
};

struct AudioBuffer {
  UInt32 mNumberChannels;
  // Counts bytes over all channels in this buffer, not frames: 512 frames of one float channel are
  // 2048.
  UInt32 mDataByteSize;
  void* mData;
};

// A buffer list with room for one buffer; larger lists are laid out with more buffers after it.
struct AudioBufferList {
  // Can exceed the declared array length of 1, so never size or copy a list by sizeof alone. With
  // 8-byte pointers the buffers start at offset 8 and take 16 bytes each: n buffers need 8 + 16 *
  // n bytes, or 104 for six. Plain struct assignment copies only the first buffer.
  UInt32 mNumberBuffers;
  AudioBuffer mBuffers[1];
};

// A buffer list with room for N buffers, laid out exactly as AudioBufferList.
template <int N>
struct AudioBufferListN {
  // Not filled in from N: whoever creates the list must set it, and to no more than N, because
  // code that receives list() sees only this count.
  UInt32 mNumberBuffers;
  AudioBuffer mBuffers[N];
  // Returns a view of this same storage, not a copy, so the pointer is valid only as long as this
  // object.
  AudioBufferList* list() { return reinterpret_cast<AudioBufferList*>(this); }
};

struct SMPTETime {
  SInt16 mSubframes;
  SInt16 mSubframeDivisor;
  UInt32 mCounter;
  UInt32 mType;
  UInt32 mFlags;
  SInt16 mHours;
  SInt16 mMinutes;
  SInt16 mSeconds;
  SInt16 mFrames;
};

struct AudioTimeStamp {
  Float64 mSampleTime;
  UInt64 mHostTime;
  Float64 mRateScalar;
  UInt64 mWordClockTime;
  SMPTETime mSMPTETime;
  // Says which fields above hold meaningful values. Test kAudioTimeStampSampleTimeValid before
  // using mSampleTime; a zero there is also a legitimate time.
  UInt32 mFlags;
  UInt32 mReserved;
};
enum : UInt32 { kAudioTimeStampSampleTimeValid = 1 };

// Bits that can be combined in one word, so test them with a mask and not by equality. A
// notification after a failed render can carry PostRender and PostRenderError together: 8 | 256 =
// 264.
enum : AudioUnitRenderActionFlags {
  kAudioUnitRenderAction_PreRender = 1u << 2,
  kAudioUnitRenderAction_PostRender = 1u << 3,
  kAudioUnitRenderAction_OutputIsSilence = 1u << 4,
  kAudioUnitRenderAction_PostRenderError = 1u << 8,
};

using AURenderCallback = OSStatus (*)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                      const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber,
                                      UInt32 inNumberFrames, AudioBufferList* ioData);
// The function and its context travel as a pair: inputProcRefCon is handed back as inRefCon. The
// struct owns nothing, so the context must outlive the last call.
struct AURenderCallbackStruct {
  AURenderCallback inputProc;
  void* inputProcRefCon;
};

// Names the source and the input number only. The destination is the unit on which
// kAudioUnitProperty_MakeConnection is set.
struct AudioUnitConnection {
  AudioUnit sourceAudioUnit;
  UInt32 sourceOutputNumber;
  UInt32 destInputNumber;
};

using AudioUnitPropertyListenerProc = void (*)(void* inRefCon, AudioUnit inUnit,
                                              AudioUnitPropertyID inID, AudioUnitScope inScope,
                                              AudioUnitElement inElement);

// Signed because negative counts are wildcards in the audio unit convention: {1, 2} is mono in and
// stereo out, while {-1, -1} accepts any count as long as both sides match. The property holds an
// array of these 4-byte records, so 12 bytes mean three configurations.
struct AUChannelInfo {
  SInt16 inChannels;
  SInt16 outChannels;
};

// ---- parameters ----------------------------------------------------------------------------------------
using AudioUnitParameterUnit = UInt32;
enum : AudioUnitParameterUnit {
  kAudioUnitParameterUnit_Generic = 0,
  kAudioUnitParameterUnit_Indexed = 1,
  kAudioUnitParameterUnit_Boolean = 2,
  kAudioUnitParameterUnit_Percent = 3,
  kAudioUnitParameterUnit_Seconds = 4,
  kAudioUnitParameterUnit_SampleFrames = 5,
  kAudioUnitParameterUnit_Phase = 6,
  kAudioUnitParameterUnit_Rate = 7,
  kAudioUnitParameterUnit_Hertz = 8,
  kAudioUnitParameterUnit_Cents = 9,
  kAudioUnitParameterUnit_RelativeSemiTones = 10,
  kAudioUnitParameterUnit_MIDINoteNumber = 11,
  kAudioUnitParameterUnit_MIDIController = 12,
  kAudioUnitParameterUnit_Decibels = 13,
  kAudioUnitParameterUnit_LinearGain = 14,
  kAudioUnitParameterUnit_Degrees = 15,
  kAudioUnitParameterUnit_EqualPowerCrossfade = 16,
  kAudioUnitParameterUnit_MixerFaderCurve1 = 17,
  kAudioUnitParameterUnit_Pan = 18,
  kAudioUnitParameterUnit_Meters = 19,
  kAudioUnitParameterUnit_AbsoluteCents = 20,
  kAudioUnitParameterUnit_Octaves = 21,
  kAudioUnitParameterUnit_BPM = 22,
  kAudioUnitParameterUnit_Beats = 23,
  kAudioUnitParameterUnit_Milliseconds = 24,
  kAudioUnitParameterUnit_Ratio = 25,
  // Goes with AudioUnitParameterInfo::unitName, which supplies the text for the unit.
  kAudioUnitParameterUnit_CustomUnit = 26,
};

enum : UInt32 {
  kAudioUnitParameterFlag_DisplaySquareRoot = 0x00010000,
  kAudioUnitParameterFlag_DisplayLogarithmic = 0x00400000,
  kAudioUnitParameterFlag_IsHighResolution = 0x00800000,
  // cfNameString is to be read only when this bit is set. CFNameRelease below additionally hands
  // the reader a reference that it must release.
  kAudioUnitParameterFlag_HasCFNameString = 0x08000000,
  kAudioUnitParameterFlag_CFNameRelease = 0x00000010,
  kAudioUnitParameterFlag_IsWritable = 0x80000000,
  kAudioUnitParameterFlag_IsReadable = 0x40000000,
};

struct AudioUnitParameterInfo {
  // Room for 51 bytes and the NUL; a longer name needs cfNameString. With 8-byte pointers, 4 bytes
  // of padding follow, which puts unitName at offset 56.
  char name[52];
  CFStringRef unitName;
  UInt32 clumpID;
  CFStringRef cfNameString;
  AudioUnitParameterUnit unit;
  AudioUnitParameterValue minValue;
  AudioUnitParameterValue maxValue;
  AudioUnitParameterValue defaultValue;
  UInt32 flags;
};

using AUParameterEventType = UInt32;
enum : AUParameterEventType { kParameterEvent_Immediate = 1, kParameterEvent_Ramped = 2 };

struct AudioUnitParameterEvent {
  AudioUnitScope scope;
  AudioUnitElement element;
  AudioUnitParameterID parameter;
  AUParameterEventType eventType;
  // eventType selects the member: immediate for kParameterEvent_Immediate, ramp for
  // kParameterEvent_Ramped.
  union {
    struct {
      // Signed, so a ramp that began before this buffer can be described. With offset -512, a
      // duration of 1024 and values 0 to 1, a linear ramp stands at 0.5 on frame 0. Code that
      // divides by durationInFrames has to handle 0.
      SInt32 startBufferOffset;
      UInt32 durationInFrames;
      AudioUnitParameterValue startValue;
      AudioUnitParameterValue endValue;
    } ramp;
    struct {
      UInt32 bufferOffset;
      AudioUnitParameterValue value;
    } immediate;
  } eventValues;
};

// ---- presets, host callbacks, editor info --------------------------------------------------------------
struct AUPreset {
  // By convention factory presets use numbers from 0 up and a negative number marks a user preset.
  SInt32 presetNumber;
  CFStringRef presetName;
};

using HostCallback_GetBeatAndTempo = OSStatus (*)(void* inHostUserData, Float64* outCurrentBeat,
                                                  Float64* outCurrentTempo);
using HostCallback_GetMusicalTimeLocation = OSStatus (*)(void* inHostUserData,
                                                         UInt32* outDeltaSampleOffsetToNextBeat,
                                                         Float32* outTimeSig_Numerator,
                                                         UInt32* outTimeSig_Denominator,
                                                         Float64* outCurrentMeasureDownBeat);
using HostCallback_GetTransportState = OSStatus (*)(void* inHostUserData, Boolean* outIsPlaying,
                                                    Boolean* outTransportStateChanged,
                                                    Float64* outCurrentSampleInTimeLine,
                                                    Boolean* outIsCycling, Float64* outCycleStartBeat,
                                                    Float64* outCycleEndBeat);
using HostCallback_GetTransportState2 = OSStatus (*)(void* inHostUserData, Boolean* outIsPlaying,
                                                     Boolean* outIsRecording,
                                                     Boolean* outTransportStateChanged,
                                                     Float64* outCurrentSampleInTimeLine,
                                                     Boolean* outIsCycling, Float64* outCycleStartBeat,
                                                     Float64* outCycleEndBeat);

struct HostCallbackInfo {
  // Must be passed unchanged as the first argument of each callback below. A host may leave
  // callbacks it does not support null, so check each pointer before calling.
  void* hostUserData;
  HostCallback_GetBeatAndTempo beatAndTempoProc;
  HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
  HostCallback_GetTransportState transportStateProc;
  // Not interchangeable with transportStateProc: outIsRecording is inserted as the third argument,
  // which shifts all those after it.
  HostCallback_GetTransportState2 transportStateProc2;
};

struct AudioUnitCocoaViewInfo {
  CFURLRef mCocoaAUViewBundleLocation;
  // A trailing array whose real length follows from the property size: (size - 8) / 8 with 8-byte
  // pointers, so 16 bytes hold one class name and 32 hold three.
  CFStringRef mCocoaAUViewClass[1];
};

// ---- MIDI ---------------------------------------------------------------------------------------------------
struct NoteParamsControlValue {
  AudioUnitParameterID mID;
  AudioUnitParameterValue mValue;
};

struct MusicDeviceNoteParams {
  // Counts pitch and velocity as well as the controls, so a note without controls has 2 and one
  // with three controls has 5.
  UInt32 argCount;
  // A float so that pitches between keys can be given: 60.5 lies halfway between notes 60 and 61.
  Float32 mPitch;
  Float32 mVelocity;
  NoteParamsControlValue mControls[1];
};

// ---- parameter and property events (the listener calls are in audio_toolbox.h) -------------------------
struct AudioUnitParameter {
  AudioUnit mAudioUnit;
  AudioUnitParameterID mParameterID;
  AudioUnitScope mScope;
  AudioUnitElement mElement;
};

struct AudioUnitProperty {
  AudioUnit mAudioUnit;
  AudioUnitPropertyID mPropertyID;
  AudioUnitScope mScope;
  AudioUnitElement mElement;
};

using AudioUnitEventType = UInt32;
enum : AudioUnitEventType {
  kAudioUnitEvent_ParameterValueChange = 0,
  kAudioUnitEvent_BeginParameterChangeGesture = 1,
  kAudioUnitEvent_EndParameterChangeGesture = 2,
  kAudioUnitEvent_PropertyChange = 3,
};

struct AudioUnitEvent {
  AudioUnitEventType mEventType;
  // mEventType decides which member is valid. Both have the same layout, so reading the wrong one
  // yields a plausible but meaningless ID. Compare events field by field, since padding bytes may
  // differ.
  union {
    AudioUnitParameter mParameter;  // the three parameter event types
    AudioUnitProperty mProperty;    // kAudioUnitEvent_PropertyChange
  } mArgument;
};

// These sizes assume 8-byte pointers; HostCallbackInfo, for example, is five pointers, 40 bytes.
// Only totals are checked: swapping two fields of equal size still compiles but breaks the layout.
static_assert(sizeof(AudioStreamBasicDescription) == 40);
static_assert(sizeof(AudioUnitParameterInfo) == 104);
static_assert(sizeof(HostCallbackInfo) == 40);
static_assert(sizeof(AudioUnitCocoaViewInfo) == 16);
static_assert(sizeof(AUPreset) == 16);
static_assert(sizeof(AudioUnitConnection) == 16);
static_assert(sizeof(AURenderCallbackStruct) == 16);
static_assert(sizeof(AudioComponentDescription) == 20);
static_assert(sizeof(AudioTimeStamp) == 64);
static_assert(sizeof(AUChannelInfo) == 4);
static_assert(sizeof(AudioBufferListN<2>) == 40);
static_assert(sizeof(AudioUnitParameter) == 24);
static_assert(sizeof(AudioUnitEvent) == 32);
