#pragma once
// --- Drawing through SDL_Renderer
// Turns the engine's draw list into pixels: every item is a textured quad
// (uv sub-rectangle, rotation, signed scale, flip, tint and alpha) mapped
// through the camera's view into its letterboxed viewport; bars stay black.
// Runs of items that share a texture go to the GPU (or the software
// rasteriser) as one geometry batch.
//
// Textures are loaded on first use from "<assets>/images/<name>.png"; a name
// that cannot be loaded is logged once and its items are skipped. Pictures
// downloaded at run time come in through AddTexture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/Services.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform::desktop {

class SdlRenderer : public RenderBackend {
public:
    // A renderer for a window: hardware accelerated where possible (with vsync
    // when asked), the software renderer otherwise. nullptr (logged) when
    // neither works.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync, std::string assetsDir, Log& log);
    // A window-less software renderer drawing into a w x h surface.
    static std::unique_ptr<SdlRenderer> Offscreen(int w, int h, std::string assetsDir, Log& log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target and draws the list (call Present() to show it).
    void Draw(const ViewInfo& view, const std::vector<DrawItem>& items) override;
    bool TextureSize(std::string_view texture, int& w, int& h) const override;
    void AddTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) override;

    void Present();
    // Writes what was last drawn as a PNG; false (logged) on failure.
    bool SavePng(const std::string& path);
    // The drawing target's size in pixels (the window's drawable size).
    void OutputSize(int& w, int& h) const;
    const std::string& driverName() const { return driverName_; }
    bool software() const { return software_; }
    // Items drawn and geometry batches sent in the last Draw (figures, tests).
    int lastItemCount() const { return lastItems_; }
    int lastBatchCount() const { return lastBatches_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, std::string assetsDir, Log& log);
    struct Texture {
        SDL_Texture* texture = nullptr;   // nullptr: could not be loaded (logged once)
        int w = 0, h = 0;
    };
    const Texture& Find(std::string_view name) const;
    void Flush(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;                 // offscreen only
    std::string assetsDir_;
    Log& log_;
    std::string driverName_;
    bool software_ = false;
    SDL_Texture* white_ = nullptr;        // plain tinted quads
    mutable std::map<std::string, Texture, std::less<>> textures_;
    std::vector<float> xy_;               // batch under construction
    std::vector<uint8_t> rgba_;
    std::vector<float> uv_;
    std::vector<int> indices_;
    int lastItems_ = 0, lastBatches_ = 0;
};

// Reads a PNG into tightly packed RGBA bytes (tests and tools); false on failure.
bool ReadPngRgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string* error = nullptr);
// Decodes a picture held in memory (PNG, JPEG, ...) into RGBA bytes.
bool DecodePictureRgba(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace platform::desktop
