#pragma once
// The browser's GL is WebGL2, which emscripten exposes as OpenGL ES 3.0: the renderer's calls
// all exist there, so its epoxy include resolves to the ES 3.0 headers.
#include <GLES3/gl3.h>

// The extensions' header needs the types above.
#include <GLES2/gl2ext.h>
