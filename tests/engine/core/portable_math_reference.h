#pragma once
// The portable maths before their fast paths, frozen: the library must give the same float as
// these for every input (portable_math_equivalence_test.cpp).
namespace yoink::pmath_reference {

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

}  // namespace yoink::pmath_reference
