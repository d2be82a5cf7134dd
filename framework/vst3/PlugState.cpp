// Plug's state stream: the component's state dictionary, framed by StateBlob.h. Component and
// controller are one object and share one state. The host's UI thread; without a run loop, the
// re-read request of a restored state reaches the host before setState returns (Plug::HostCall).
#include <algorithm>
#include <vector>

#include "framework/vst3/Plug.h"
#include "framework/vst3/StateBlob.h"

namespace vorlano::vst3 {

namespace {

// Streams may deliver fewer bytes than asked; keep reading while they make progress.
bool readFully(sb::IBStream& stream, void* buffer, sb::int32 size) noexcept {
  auto* bytes = static_cast<UInt8*>(buffer);
  sb::int32 done = 0;
  while (done < size) {
    sb::int32 got = 0;
    if (stream.read(bytes + done, size - done, &got) != sb::kResultOk || got <= 0) return false;
    done += std::min(got, size - done);
  }
  return true;
}

bool writeAll(sb::IBStream& stream, const void* buffer, sb::int32 size) noexcept {
  return stream.write(const_cast<void*>(buffer), size, nullptr) == sb::kResultOk;
}

}  // namespace

sb::tresult PLUGIN_API Plug::getState(sb::IBStream* stream) {
  HostCall call(*this);
  if (audioUnit_ == nullptr || stream == nullptr) return sb::kResultFalse;
  CFPropertyListRef dict = nullptr;
  UInt32 size = sizeof dict;
  if (AudioUnitGetProperty(audioUnit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                           &dict, &size) != noErr ||
      dict == nullptr) {
    return sb::kResultFalse;
  }
  CFDataRef data =
      CFPropertyListCreateData(kCFAllocatorDefault, dict, kCFPropertyListBinaryFormat_v1_0, 0, nullptr);
  CFRelease(dict);
  if (data == nullptr) return sb::kResultFalse;
  const CFIndex length = CFDataGetLength(data);
  sb::tresult result = sb::kResultFalse;
  // A state the reader would refuse is not written at all.
  if (stateLengthAcceptable(UInt64(length))) {
    UInt8 head[4];
    encodeStateLength(UInt32(length), head);
    if (writeAll(*stream, head, 4) && writeAll(*stream, CFDataGetBytePtr(data), sb::int32(length))) {
      result = sb::kResultOk;
    }
  }
  CFRelease(data);
  return result;
}

sb::tresult PLUGIN_API Plug::setState(sb::IBStream* stream) {
  HostCall call(*this);
  if (stream == nullptr || audioUnit_ == nullptr) return sb::kResultFalse;
  UInt8 head[4];
  if (!readFully(*stream, head, 4)) return sb::kResultFalse;
  const UInt32 length = decodeStateLength(head);
  if (!stateLengthAcceptable(length)) return sb::kResultFalse;
  std::vector<UInt8> bytes;
  try {
    bytes.assign(length, 0);
  } catch (...) {
    return sb::kOutOfMemory;
  }
  if (!readFully(*stream, bytes.data(), sb::int32(length))) return sb::kResultFalse;
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(length));
  if (data == nullptr) return sb::kResultFalse;
  CFPropertyListRef plist =
      CFPropertyListCreateWithData(kCFAllocatorDefault, data, kCFPropertyListImmutable, nullptr, nullptr);
  CFRelease(data);
  if (plist == nullptr) return sb::kResultFalse;
  const OSStatus status = AudioUnitSetProperty(audioUnit_, kAudioUnitProperty_ClassInfo,
                                               kAudioUnitScope_Global, 0, &plist, sizeof plist);
  CFRelease(plist);
  if (status != noErr) return sb::kResultFalse;
  tellHost();
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::setComponentState(sb::IBStream*) { return sb::kResultOk; }

}  // namespace vorlano::vst3
