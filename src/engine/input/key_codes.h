/*
 * Names the integer key codes shared by the input state, the recordings and the SDL translation.
 * The constants cover the keys that code refers to by name; other codes are reached by offset from
 * the first of a run or written as plain numbers. The table behind all() and isKnown() decides
 * which codes count as valid, so a new constant must also fall inside that table to be recorded
 * and read back.
 */
#pragma once
// The engine's key codes. The numbers are fixed so that input recordings stay portable:
// printable keys are their ASCII codes, mouse buttons 0..6 are 323..329.
#include <span>

namespace yoink::key {

// Means no key. It is not in the table, so isKnown(None) is false.
inline constexpr int None = 0;
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Pause = 19;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Quote = 39;
inline constexpr int Comma = 44;
inline constexpr int Minus = 45;
inline constexpr int Period = 46;
inline constexpr int Slash = 47;
inline constexpr int Alpha0 = 48;  // .. Alpha9 = 57
inline constexpr int Semicolon = 59;
inline constexpr int Equals = 61;
inline constexpr int LeftBracket = 91;
inline constexpr int Backslash = 92;
inline constexpr int RightBracket = 93;
inline constexpr int BackQuote = 96;
inline constexpr int A = 97;  // .. Z = 122
inline constexpr int D = 100;
inline constexpr int O = 111;
inline constexpr int Q = 113;
inline constexpr int S = 115;
inline constexpr int T = 116;
inline constexpr int W = 119;
inline constexpr int Z = 122;
inline constexpr int Delete = 127;
inline constexpr int Keypad0 = 256;  // .. Keypad9 = 265
inline constexpr int KeypadEnter = 271;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int Insert = 277;
inline constexpr int Home = 278;
inline constexpr int End = 279;
inline constexpr int PageUp = 280;
inline constexpr int PageDown = 281;
// Function keys follow on from here: F15 is 282 + 14 = 296.
inline constexpr int F1 = 282;  // .. F15 = 296
inline constexpr int F12 = 293;
inline constexpr int CapsLock = 301;
inline constexpr int RightShift = 303;
inline constexpr int LeftShift = 304;
inline constexpr int RightControl = 305;
inline constexpr int LeftControl = 306;
inline constexpr int RightAlt = 307;
inline constexpr int LeftAlt = 308;
inline constexpr int Mouse0 = 323;  // .. Mouse6 = 329
inline constexpr int Mouse6 = 329;
inline constexpr int JoystickButton0 = 330;

// mouse(1) is 324. There is no range check: 7 would give 330, which is JoystickButton0.
inline constexpr int mouse(int button) { return Mouse0 + button; }
// Expects a lower-case letter: 'a' gives 97, while 'A' gives 65, which isKnown rejects.
inline constexpr int letter(char c) { return c; }

// Every code the engine knows, ascending (what an input recorder scans).
std::span<const int> all();
bool isKnown(int code);

}  // namespace yoink::key
