// The world process's one Direct3D 11 device and the pipeline that draws a world's mesh:
// premultiplied colours blended over a transparent 4-sample target, resolved into the
// window's swap chain. Everything here belongs to the UI thread.
#pragma once

#include <windows.h>
#include <d3d11.h>
#include <d3dcompiler.h>
#include <dxgi1_2.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/mesh.h"
#include "base/world_registry.h"
#include "win32/com.h"

namespace tx {

// The overlay shaders, the same in every world.
extern const std::string_view OVERLAY_HLSL;

// How a world names its shader source (it shows only in compiler messages) and the caption
// of the box that shows a compiler error.
struct ShaderNames {
    std::string source_name;  // the row's shader_name
    std::wstring caption;     // the world's display name
};
ShaderNames shader_names_for(const WorldRow& row);

struct Gpu {
    Com<ID3D11Device> device;
    Com<ID3D11DeviceContext> context;
    Com<IDXGIDevice> dxgi_device;       // composition devices are made on it
    Com<IDXGIFactory2> factory;         // of the device's adapter; makes composition swap chains
    Com<ID3D11VertexShader> vertex_shader;
    Com<ID3D11PixelShader> pixel_shader;
    Com<ID3D11InputLayout> input_layout;  // the Vertex layout: POSITION at 0, COLOR at 8
    Com<ID3D11BlendState> blend_state;    // one + (one - source alpha)
    Com<ID3D11RasterizerState> rasterizer_state;  // solid, no culling, multisampled
    Com<ID3D11Buffer> constant_buffer;    // 16 bytes: viewport (DIPs), pad (DIPs)
    bool removed = false;  // counts as removed: the Wine test build's stand-in for a reset

    // The device and the whole pipeline, or the first failing call's result with
    // nothing left made. A shader compiler error is shown in a message box first; the failing
    // step goes to the log unless `quiet` (a renewal tried again while the adapter is away).
    static HRESULT create(const ShaderNames& names, Gpu& out, bool quiet = false);

    // True when the device reports that it was removed or reset.
    bool lost() const;
};

// Asks, from any thread, that the device in use count as removed at its next draw, as a driver
// reset would leave it: the Wine test build's way to a lost device. The shipped program never
// calls it.
void request_device_loss();
// On the UI thread, at a draw: whether a loss was requested since the last call.
bool take_device_loss_request();

// Compiles an HLSL source; on failure `errors` receives the compiler's text (empty when it
// gave none).
HRESULT compile_hlsl(std::string_view source, const std::string& source_name, const char* entry,
                     const char* profile, Com<ID3DBlob>& code, std::string& errors);

// Compiles one entry point of OVERLAY_HLSL; a compiler error text is shown in a modal box
// with the world's caption before the failure is returned.
HRESULT compile_shaders(const ShaderNames& names, const char* entry, const char* profile, Com<ID3DBlob>& code);

// A B8G8R8A8_UNORM texture of a pixel size: one mip level, one slice, default usage, no CPU
// access and no binding, for the caller to complete.
D3D11_TEXTURE2D_DESC bgra_texture_desc(std::int32_t width, std::int32_t height, UINT samples);

// A 4-sample B8G8R8A8 drawing target of a pixel size.
struct RenderTarget {
    Com<ID3D11Texture2D> texture;
    Com<ID3D11RenderTargetView> view;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
HRESULT create_render_target(Gpu& gpu, std::int32_t width, std::int32_t height, RenderTarget& out);

// A dynamic vertex buffer that grows by the renderer's rule and is otherwise reused.
struct VertexStore {
    Com<ID3D11Buffer> buffer;
    std::uint64_t capacity = 0;  // bytes, 0 while there is no buffer
};

// Clears the target to transparent and draws `mesh` followed by `over` (one upload, one draw
// call) with the viewport of the target's pixel size and positions in DIPs at `scale`.
HRESULT draw_mesh(Gpu& gpu, RenderTarget& target, VertexStore& store, std::span<const Vertex> mesh,
                  std::span<const Vertex> over, float scale);

// Resolves the 4 samples of each pixel into a single-sample texture of the same size.
void resolve_into(Gpu& gpu, const RenderTarget& target, ID3D11Texture2D* destination);

// A target's resolved picture where the processor can read it.
struct ReadBack {
    Com<ID3D11Texture2D> resolved;  // single-sample, the resolve's destination
    Com<ID3D11Texture2D> staging;   // its copy, mapped for reading
};
HRESULT create_read_back(Gpu& gpu, std::int32_t width, std::int32_t height, ReadBack& out);

// Resolves the target, copies the picture and hands `row(y, bytes)` each row top to bottom:
// premultiplied B, G, R, A bytes, the target's width of them, valid during the call.
template <class RowFn>
HRESULT read_back_rows(Gpu& gpu, const RenderTarget& target, ReadBack& read, RowFn&& row) {
    resolve_into(gpu, target, read.resolved.get());
    gpu.context->CopyResource(read.staging.get(), read.resolved.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (const HRESULT hr = gpu.context->Map(read.staging.get(), 0, D3D11_MAP_READ, 0, &mapped); FAILED(hr)) return hr;
    const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
    for (std::int32_t y = 0; y < target.height; ++y) row(y, bytes + static_cast<std::size_t>(y) * mapped.RowPitch);
    gpu.context->Unmap(read.staging.get(), 0);
    return S_OK;
}

}  // namespace tx
