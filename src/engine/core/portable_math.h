#pragma once
// Single-precision transcendental functions that give the same bits on every target. The C
// libraries differ in the last bit (glibc on the desktop, musl in the browser), and one bit
// in a joint angle is enough for a replay to drift apart. Each function works in double with
// plain IEEE operations only (no fused multiply-add), then rounds once to float.
//
// portable_libm.cpp puts these behind the C library's own names (sinf, atan2f, powf...), so
// that glm, the tween curves and Bullet inside the same program use them too.
namespace yoink::pmath {

float sin(float x);
float cos(float x);
void sincos(float x, float* s, float* c);
float tan(float x);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float exp(float x);
float exp2(float x);
float log(float x);
float log2(float x);
float log10(float x);
float pow(float x, float y);

}  // namespace yoink::pmath
