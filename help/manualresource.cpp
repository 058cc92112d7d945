// davaro2000 - engineering calculator for process plant design.
// The library that carries the manual's HTML as the resource :/help/manual.html; no code of its own.
namespace {
[[maybe_unused]] constexpr int kManualResource = 0;
} // namespace
