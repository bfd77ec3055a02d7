// The floor of bench/startup_cost: the least a start to a first 1024x768 frame can cost on this display. A bare
// SDL window that clears, draws one full-window textured quad from a 1024x768 texture and swaps, then goes on
// presenting at 60 Hz until it is ended (or after the seconds given, default 30). Only SDL and OpenGL: none of
// the game's code runs in it.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return 1;
    SDL_GL_SetSwapInterval(1);

    // A picture with no black in it, so the watcher sees the first frame wherever it looks.
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(64 + (i * 7 + i / 4096) % 192);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_TEXTURE_2D);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);

    const Uint64 start = SDL_GetTicks64();
    bool running = true;
    while (running && double(SDL_GetTicks64() - start) < seconds * 1000.0) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            running = running && event.type != SDL_QUIT;
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(kWidth, 0);
        glTexCoord2f(1, 1);
        glVertex2f(kWidth, kHeight);
        glTexCoord2f(0, 1);
        glVertex2f(0, kHeight);
        glEnd();
        SDL_GL_SwapWindow(window);
        // Mesa under Xvfb does not wait for the retrace.
        SDL_Delay(16);
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
