// Choice of the renderer back end at start-up: command-line switches, library look-ups and the
// registry through which the back ends make themselves available.
#pragma once

#include "graphics/Renderer.h"

#include <memory>
#include <string>

namespace Mivo {

enum class RendererChoice { Default, Null, OpenGL, Direct3D9, Direct3D8 };

// Cuts the raw command line at every single space; each whole, case-sensitive token "-null_renderer",
// "-gl", "-dx9" or "-dx8" sets the choice, so the last one wins.
RendererChoice ParseRendererChoice(const std::string& commandLine);

enum class RendererBackEnd { Direct3D9, Direct3D8, OpenGL };

// A back end registers a creator once it exists; until then the choice skips it.
using RendererCreator = std::shared_ptr<Renderer> (*)();
void RegisterRendererBackEnd(RendererBackEnd backEnd, RendererCreator creator);
// The registered creator, null when none (tests save and restore it).
RendererCreator GetRendererBackEnd(RendererBackEnd backEnd);
struct RendererBackEndRegistration {
    RendererBackEndRegistration(RendererBackEnd backEnd, RendererCreator creator) {
        RegisterRendererBackEnd(backEnd, creator);
    }
};

// Library names looked up in the library table.
extern const char* const kDirect3D9Library;
extern const char* const kDirect3D8Library;
extern const char* const kOpenGLLibrary;

// Frees a Direct3D library left from an earlier attempt, then loads the named one; empty when the
// library or the back end is missing. The library handle stays for the renderer (GetDirect3DLibrary).
void CreateD3D9Renderer(std::shared_ptr<Renderer>& out);
void CreateD3D8Renderer(std::shared_ptr<Renderer>& out);
// Empty when no OpenGL back end is registered.
void CreateGLRenderer(std::shared_ptr<Renderer>& out);
// Direct3D 9, Direct3D 8, OpenGL when its library loads, then the null renderer: never empty.
void CreateDefaultRenderer(std::shared_ptr<Renderer>& out);

// The renderer for a choice. An explicit back end that cannot be made falls back along the default
// chain, so the program always has a renderer.
std::shared_ptr<Renderer> CreateRenderer(RendererChoice choice);
std::shared_ptr<Renderer> CreateRendererFromCommandLine(const std::string& commandLine);

// The one Direct3D library handle both Direct3D back ends share; a back end frees it (null) in Shutdown.
const void* GetDirect3DLibrary();
void FreeDirect3DLibrary();

} // namespace Mivo
