// The few COM result codes and menu flags the handler speaks, as plain numbers so the
// handler's rules build and test without Windows headers. The Windows build checks each
// one against the SDK's own definition.
#pragma once

#include <cstdint>

namespace shellext {

using HResult = std::int32_t;

namespace hr {
inline constexpr HResult Ok = 0;
inline constexpr HResult False = 1;
inline constexpr HResult Fail = static_cast<HResult>(0x80004005u);
inline constexpr HResult InvalidArg = static_cast<HResult>(0x80070057u);
inline constexpr HResult NoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult Pointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult ClassNotAvailable = static_cast<HResult>(0x80040111u);
inline constexpr HResult NoAggregation = static_cast<HResult>(0x80040110u);

// A success code whose code field counts the menu command identifiers taken.
constexpr HResult CommandsUsed(std::uint16_t count) { return count; }
}  // namespace hr

namespace cmf {
inline constexpr std::uint32_t DefaultOnly = 0x00000001;
}

namespace gcs {
inline constexpr std::uint32_t VerbA = 0x00000000;
inline constexpr std::uint32_t HelpTextA = 0x00000001;
inline constexpr std::uint32_t VerbW = 0x00000004;
inline constexpr std::uint32_t HelpTextW = 0x00000005;
}  // namespace gcs

}  // namespace shellext
