// Scalar and handle types shared by every part of the platform layer.
//
// The platform layer stands in for the host operating system's audio and object frameworks. Its
// type and function names follow what the component and bridge code calls, so that code reads the
// same as it would against the original frameworks. This header holds only plain types; the object
// model lives in cf.h, the audio component calls in audio_toolbox.h.
#pragma once

#include <cstddef>
#include <cstdint>

using UInt8 = uint8_t;
using SInt8 = int8_t;
using UInt16 = uint16_t;
using SInt16 = int16_t;
using UInt32 = uint32_t;
using SInt32 = int32_t;
using UInt64 = uint64_t;
using SInt64 = int64_t;
using Float32 = float;
using Float64 = double;
using Boolean = unsigned char;
using OSStatus = SInt32;
using OSType = UInt32;
using FourCharCode = UInt32;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using UniChar = uint16_t;
using CFTimeInterval = double;

constexpr OSStatus noErr = 0;

// Reference-counted objects. Every CF object starts with a common header (cf.h); these handles
// are pointers to it, typed by kind for readability only.
struct __CFObject;
using CFTypeRef = const void*;
using CFStringRef = const struct __CFString*;
using CFMutableStringRef = struct __CFString*;
using CFNumberRef = const struct __CFNumber*;
using CFBooleanRef = const struct __CFBoolean*;
using CFDataRef = const struct __CFData*;
using CFMutableDataRef = struct __CFData*;
using CFArrayRef = const struct __CFArray*;
using CFMutableArrayRef = struct __CFArray*;
using CFDictionaryRef = const struct __CFDictionary*;
using CFMutableDictionaryRef = struct __CFDictionary*;
using CFURLRef = const struct __CFURL*;
using CFBundleRef = struct __CFBundle*;
using CFErrorRef = struct __CFError*;
using CFAllocatorRef = const void*;
using CFPropertyListRef = CFTypeRef;

// Four-character codes as the frameworks write them ('aufx').
constexpr UInt32 fourCC(const char (&s)[5]) {
  return (UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) | (UInt32(UInt8(s[2])) << 8) |
         UInt32(UInt8(s[3]));
}
