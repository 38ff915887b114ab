#pragma once
// GLSL sources of the renderer, in the subset GLSL 3.30 core and GLSL ES 3.00 share.
namespace yoink::gl::shaders {

// Instanced meshes: per-vertex position and normal, per-instance model matrix (locations
// 2-5), normal matrix (6-8) and colour (9).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // lit or unlit by uLit
extern const char* const kMeshLighting;  // the lighting both stages share: their prelude
// The defines of its variants: lit per pixel (meshes with soft normals), with patterns, both.
extern const char* const kMeshSmooth;
extern const char* const kMeshPatterns;
extern const char* const kMeshPatternsSmooth;
extern const char* const kMaskFragment;  // plain white: outline masks and depth prepasses

// Coloured triangles: shapes, lines, trails, shadows; with kSpriteGlyphs, atlas-textured (text).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kSpriteGlyphs;

// A full-target triangle; with it, the outline's nearest mask pixel per row (into the rows
// target), then the ring round the mask in the outline's colour.
extern const char* const kFullscreenVertex;
extern const char* const kOutlineRowsFragment;
extern const char* const kOutlineFragment;

}  // namespace yoink::gl::shaders
