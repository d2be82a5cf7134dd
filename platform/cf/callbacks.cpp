// The standard container callbacks: retain and release CF objects, compare with CFEqual and hash
// with CFHash.
#include "platform/cf.h"

namespace {

const void* retainType(CFAllocatorRef, const void* value) { return CFRetain(value); }
void releaseType(CFAllocatorRef, const void* value) { CFRelease(value); }
CFStringRef describeType(const void* value) { return CFCopyDescription(value); }
Boolean equalType(const void* a, const void* b) { return CFEqual(a, b); }
CFHashCode hashType(const void* value) { return CFHash(value); }

}  // namespace

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, retainType, releaseType, describeType, equalType};
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0, retainType, releaseType, describeType,
                                                                equalType, hashType};
// Strings are immutable, so a copy is a retain.
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {0, retainType, releaseType, describeType,
                                                                      equalType, hashType};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, retainType, releaseType, describeType,
                                                                    equalType};
