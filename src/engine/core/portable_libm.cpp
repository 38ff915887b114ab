// The C library's single-precision names, answered by engine/core/portable_math for the whole
// program: our code, glm, the tween curves and Bullet all get the same bits on every target.
// The desktop's shared Bullet binds to these too, since an executable's own definitions come
// before any shared library's. No <cmath> here: its declarations would clash with these.
#include "engine/core/portable_math.h"

extern "C" {
float sinf(float x) { return yoink::pmath::sin(x); }
float cosf(float x) { return yoink::pmath::cos(x); }
void sincosf(float x, float* s, float* c) { yoink::pmath::sincos(x, s, c); }
float tanf(float x) { return yoink::pmath::tan(x); }
float asinf(float x) { return yoink::pmath::asin(x); }
float acosf(float x) { return yoink::pmath::acos(x); }
float atanf(float x) { return yoink::pmath::atan(x); }
float atan2f(float y, float x) { return yoink::pmath::atan2(y, x); }
float expf(float x) { return yoink::pmath::exp(x); }
float exp2f(float x) { return yoink::pmath::exp2(x); }
float logf(float x) { return yoink::pmath::log(x); }
float log2f(float x) { return yoink::pmath::log2(x); }
float log10f(float x) { return yoink::pmath::log10(x); }
float powf(float x, float y) { return yoink::pmath::pow(x, y); }
}
