/*
 * Shares a flag that can outlive its object, so holders of the token read false once the
 * destructor has run.
 */
#include "engine/core/object.h"

namespace yoink {

Object::Object() : life_(std::make_shared<bool>(true)) {}
Object::~Object() { *life_ = false; }

}  // namespace yoink
