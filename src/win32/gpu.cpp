/*
 * Creates the Direct3D 11 device with its fixed drawing state, and draws coloured triangles into a
 * multisampled target that is then resolved into a plain texture. Gpu::create comes first, since
 * the targets, vertex buffers and read-back textures are made on its device and are of no use with
 * another. For a frame, draw_mesh clears and fills the target and resolve_into copies it out. The
 * creating functions build into a local object and move it to the caller's only when complete, so
 * a failure leaves the caller's old object as it was. Device loss can also be requested through a
 * flag shared by the process.
 */
#include "win32/gpu.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>

#include "shell/displays.h"
#include "support/log.h"
#include "win32/wide.h"

namespace tx {

// DIP (0, 0) is the top-left corner of the drawing area and `viewport` its bottom-right;
// `pad` is the drawing area's own top-left in DIPs (always 0 here: both windows start at the
// monitor's top-left). Colours arrive premultiplied and leave as they are.
const std::string_view OVERLAY_HLSL = R"(cbuffer Frame : register(b0) {
    float2 viewport;
    float2 pad;
};
struct VsIn { float2 pos : POSITION; float4 color : COLOR; };
struct VsOut { float4 pos : SV_POSITION; float4 color : COLOR; };
VsOut vs_main(VsIn v) {
    VsOut o;
    float2 p = v.pos - pad;
    o.pos = float4(p.x / viewport.x * 2.0 - 1.0, 1.0 - p.y / viewport.y * 2.0, 0.0, 1.0);
    o.color = v.color;
    return o;
}
float4 ps_main(VsOut v) : SV_TARGET { return v.color; }
)";

namespace {

// Copied byte for byte into the shader's Frame block, so order and types must match it; Direct3D
// wants constant buffers in multiples of 16 bytes.
struct FrameConstants {
    float viewport_x, viewport_y, pad_x, pad_y;
};
static_assert(sizeof(FrameConstants) == 16, "the HLSL Frame block");

}  // namespace

// The first name is what the compiler puts in front of its messages, the second the caption of the
// error box.
ShaderNames shader_names_for(const WorldRow& row) { return {std::string(row.shader_name), widen(row.name)}; }

// The text in errors is filled only on failure, and may be empty even then, as when the compiler
// gives no messages.
HRESULT compile_hlsl(std::string_view source, const std::string& source_name, const char* entry,
                     const char* profile, Com<ID3DBlob>& code, std::string& errors) {
    errors.clear();
    Com<ID3DBlob> messages;
    const HRESULT hr = D3DCompile(source.data(), source.size(), source_name.c_str(), nullptr, nullptr, entry, profile,
                                  0, 0, code.put(), messages.put());
    if (FAILED(hr) && messages && messages->GetBufferSize() > 0) {
        // The compiler's text may carry its terminator inside the counted size, so trailing nulls
        // are cut off below.
        errors.assign(static_cast<const char*>(messages->GetBufferPointer()), messages->GetBufferSize());
        while (!errors.empty() && errors.back() == '\0') errors.pop_back();
    }
    if (SUCCEEDED(hr) && !code) return E_POINTER;
    return hr;
}

// Compiles one entry point of the overlay shader. With compiler messages to show, it opens a box
// that holds the calling thread until the user closes it.
HRESULT compile_shaders(const ShaderNames& names, const char* entry, const char* profile, Com<ID3DBlob>& code) {
    std::string errors;
    const HRESULT hr = compile_hlsl(OVERLAY_HLSL, names.source_name, entry, profile, code, errors);
    if (FAILED(hr) && !errors.empty())
        MessageBoxW(nullptr, widen(errors).c_str(), names.caption.c_str(), MB_OK | MB_ICONERROR);
    return hr;
}

namespace {
// Atomic, so that the request may come from a different thread than the one that takes it.
std::atomic<bool> g_loss_requested{false};
}  // namespace

void request_device_loss() { g_loss_requested = true; }
// Reads and clears in one step, so a request arriving at the same time is not wiped unseen;
// several requests before a take count as one.
bool take_device_loss_request() { return g_loss_requested.exchange(false); }

HRESULT Gpu::create(const ShaderNames& names, Gpu& out, bool quiet) {
    Gpu gpu;
    // An empty interface from a call that reports success is a failure all the same. The
    // failing step goes to the log, where a diagnostics report finds it.
    const char* step = "";
    // Notes the step for the log and folds both kinds of failure into one result: S_OK with a null
    // object becomes E_POINTER. It has to run before failed, which reads the step noted last.
    const auto made = [&step](const char* what, HRESULT hr, const void* object) {
        step = what;
        return FAILED(hr) ? hr : (object ? S_OK : E_POINTER);
    };
    // Passes the result through unchanged; quiet drops only this log line.
    const auto failed = [&step, quiet](HRESULT hr) {
        if (quiet) return hr;
        char text[96];
        std::snprintf(text, sizeof(text), "graphics device: %s failed (0x%08lx)", step, static_cast<unsigned long>(hr));
        log_line(text);
        return hr;
    };

    // Asks for hardware only, with no software fallback. The default feature levels reach below
    // 10.0, where the 4.0 shader profiles used further down are not supported.
    HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                                   nullptr, 0, D3D11_SDK_VERSION, gpu.device.put(), nullptr, gpu.context.put());
    if (FAILED(hr = made("D3D11CreateDevice", hr, gpu.context.get()))) return failed(hr);
    hr = gpu.device.query(gpu.dxgi_device);
    if (FAILED(hr = made("IDXGIDevice", hr, gpu.dxgi_device.get()))) return failed(hr);
    Com<IDXGIAdapter> adapter;
    hr = gpu.dxgi_device->GetAdapter(adapter.put());
    if (FAILED(hr = made("GetAdapter", hr, adapter.get()))) return failed(hr);
    // The factory is reached through the device's own adapter, because a swap chain for this
    // device has to come from the factory the device belongs to.
    hr = adapter->GetParent(__uuidof(IDXGIFactory2), gpu.factory.put_void());
    if (FAILED(hr = made("IDXGIFactory2", hr, gpu.factory.get()))) return failed(hr);

    Com<ID3DBlob> vs_code, ps_code;
    hr = compile_shaders(names, "vs_main", "vs_4_0", vs_code);
    if (FAILED(hr = made("compiling vs_main", hr, vs_code.get()))) return failed(hr);
    hr = compile_shaders(names, "ps_main", "ps_4_0", ps_code);
    if (FAILED(hr = made("compiling ps_main", hr, ps_code.get()))) return failed(hr);
    hr = gpu.device->CreateVertexShader(vs_code->GetBufferPointer(), vs_code->GetBufferSize(), nullptr,
                                        gpu.vertex_shader.put());
    if (FAILED(hr = made("CreateVertexShader", hr, gpu.vertex_shader.get()))) return failed(hr);
    hr = gpu.device->CreatePixelShader(ps_code->GetBufferPointer(), ps_code->GetBufferSize(), nullptr,
                                       gpu.pixel_shader.put());
    if (FAILED(hr = made("CreatePixelShader", hr, gpu.pixel_shader.get()))) return failed(hr);

    // The names must match the semantics in VsIn, and each format reads on from its offset: two
    // floats starting at x, four starting at r.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, offsetof(Vertex, x), D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, offsetof(Vertex, r), D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    // The layout is checked against the input signature in the compiled vertex shader, so that
    // code has to live until here.
    hr = gpu.device->CreateInputLayout(layout, 2, vs_code->GetBufferPointer(), vs_code->GetBufferSize(),
                                       gpu.input_layout.put());
    if (FAILED(hr = made("CreateInputLayout", hr, gpu.input_layout.get()))) return failed(hr);

    D3D11_BLEND_DESC blend{};
    blend.AlphaToCoverageEnable = FALSE;
    blend.IndependentBlendEnable = FALSE;
    // With independent blending off, this first entry applies to every target.
    D3D11_RENDER_TARGET_BLEND_DESC& rt = blend.RenderTarget[0];
    rt.BlendEnable = TRUE;
    // The colour already contains its alpha, so it is added whole: half-transparent red (0.5, 0,
    // 0, 0.5) over opaque white gives (1, 0.5, 0.5, 1). Multiplying by the source alpha here would
    // darken it twice.
    rt.SrcBlend = D3D11_BLEND_ONE;
    rt.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    rt.BlendOp = D3D11_BLEND_OP_ADD;
    rt.SrcBlendAlpha = D3D11_BLEND_ONE;
    rt.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
    rt.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    rt.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    hr = gpu.device->CreateBlendState(&blend, gpu.blend_state.put());
    if (FAILED(hr = made("CreateBlendState", hr, gpu.blend_state.get()))) return failed(hr);

    D3D11_RASTERIZER_DESC raster{};
    raster.FillMode = D3D11_FILL_SOLID;
    // Triangles show whichever way they wind, so the mesh need not keep an order of corners.
    raster.CullMode = D3D11_CULL_NONE;
    raster.FrontCounterClockwise = FALSE;
    raster.DepthBias = 0;
    raster.DepthBiasClamp = 0.0f;
    raster.SlopeScaledDepthBias = 0.0f;
    raster.DepthClipEnable = TRUE;
    raster.ScissorEnable = FALSE;
    raster.MultisampleEnable = TRUE;
    raster.AntialiasedLineEnable = FALSE;
    hr = gpu.device->CreateRasterizerState(&raster, gpu.rasterizer_state.put());
    if (FAILED(hr = made("CreateRasterizerState", hr, gpu.rasterizer_state.get()))) return failed(hr);

    D3D11_BUFFER_DESC constants{};
    constants.ByteWidth = sizeof(FrameConstants);
    // draw_mesh writes this buffer with UpdateSubresource, which needs default usage and no CPU
    // access; mapping it would need other flags.
    constants.Usage = D3D11_USAGE_DEFAULT;
    constants.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    constants.CPUAccessFlags = 0;
    hr = gpu.device->CreateBuffer(&constants, nullptr, gpu.constant_buffer.put());
    if (FAILED(hr = made("the constant buffer", hr, gpu.constant_buffer.get()))) return failed(hr);

    out = std::move(gpu);
    return S_OK;
}

// A Gpu that was never created counts as lost too, and the null test must come before the device
// is asked.
bool Gpu::lost() const { return removed || !device || device->GetDeviceRemovedReason() != S_OK; }

// The common base of the textures here; callers add bind flags or CPU access. Sizes must be
// positive, as the cast turns a negative one into a huge number.
D3D11_TEXTURE2D_DESC bgra_texture_desc(std::int32_t width, std::int32_t height, UINT samples) {
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    // Zero would ask for a full mip chain, which a multisampled texture cannot have.
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.SampleDesc.Count = samples;
    desc.SampleDesc.Quality = 0;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = 0;
    return desc;
}

HRESULT create_render_target(Gpu& gpu, std::int32_t width, std::int32_t height, RenderTarget& out) {
    // Four samples per pixel smooth the triangles' edges; the texture has to be resolved before
    // its pixels can be used as a plain image.
    D3D11_TEXTURE2D_DESC desc = bgra_texture_desc(width, height, 4);
    desc.BindFlags = D3D11_BIND_RENDER_TARGET;
    RenderTarget target;
    HRESULT hr = gpu.device->CreateTexture2D(&desc, nullptr, target.texture.put());
    if (SUCCEEDED(hr) && !target.texture) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    hr = gpu.device->CreateRenderTargetView(target.texture.get(), nullptr, target.view.put());
    if (SUCCEEDED(hr) && !target.view) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    // draw_mesh takes its viewport and its scaling from these, so they must be the texture's real
    // size.
    target.width = width;
    target.height = height;
    out = std::move(target);
    return S_OK;
}

// Draws mesh and then over in one call. Triangles blend in buffer order, so over lands on top
// without a depth buffer. The scale is pixels per DIP and must not be zero.
HRESULT draw_mesh(Gpu& gpu, RenderTarget& target, VertexStore& store, std::span<const Vertex> mesh,
                  std::span<const Vertex> over, float scale) {
    ID3D11DeviceContext* context = gpu.context.get();
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    context->ClearRenderTargetView(target.view.get(), transparent);
    const std::uint64_t count = mesh.size() + over.size();
    // Comes after the clear, so an empty mesh still wipes the previous picture.
    if (count == 0) return S_OK;

    // Zero means the present buffer is large enough. The capacity is in bytes, the count in
    // vertices.
    if (const std::uint64_t bytes = vertex_buffer_growth(store.capacity, count); bytes != 0) {
        // A buffer's size is a 32-bit field; a larger number would be cut and the copies below
        // would run past the end.
        if (bytes > std::numeric_limits<UINT>::max()) return E_OUTOFMEMORY;
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = static_cast<UINT>(bytes);
        desc.Usage = D3D11_USAGE_DYNAMIC;
        desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        Com<ID3D11Buffer> grown;
        HRESULT hr = gpu.device->CreateBuffer(&desc, nullptr, grown.put());
        if (SUCCEEDED(hr) && !grown) hr = E_POINTER;
        if (FAILED(hr)) return hr;  // the old buffer stays
        store.buffer = std::move(grown);
        store.capacity = bytes;
    }

    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Discard hands out fresh memory while the GPU may still be reading the last frame, so there
    // is no wait. The old contents are gone, which is why both parts are written again on each
    // draw.
    if (const HRESULT hr = context->Map(store.buffer.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped); FAILED(hr))
        return hr;
    auto* bytes = static_cast<unsigned char*>(mapped.pData);
    if (!mesh.empty()) std::memcpy(bytes, mesh.data(), mesh.size_bytes());
    if (!over.empty()) std::memcpy(bytes + mesh.size_bytes(), over.data(), over.size_bytes());
    context->Unmap(store.buffer.get(), 0);

    // Converts the target's pixels to DIPs: 1920 x 1080 at scale 1.5 gives 1280 x 720, and the
    // shader then puts a vertex at (640, 360) at (0, 0), the centre.
    const FrameConstants frame{static_cast<float>(target.width) / scale, static_cast<float>(target.height) / scale,
                               0.0f, 0.0f};
    context->UpdateSubresource(gpu.constant_buffer.get(), 0, nullptr, &frame, 0, 0);

    ID3D11Buffer* vertex_buffer = store.buffer.get();
    const UINT stride = sizeof(Vertex);
    const UINT offset = 0;
    ID3D11Buffer* constant_buffer = gpu.constant_buffer.get();
    const float blend_factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // In pixels, unlike the viewport in the constant buffer, which is in DIPs.
    const D3D11_VIEWPORT viewport{0.0f, 0.0f, static_cast<float>(target.width), static_cast<float>(target.height),
                                  0.0f, 1.0f};
    ID3D11RenderTargetView* view = target.view.get();
    // The state this draw relies on is set afresh each time, so it does not depend on what earlier
    // work left in the context.
    context->IASetInputLayout(gpu.input_layout.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetVertexBuffers(0, 1, &vertex_buffer, &stride, &offset);
    context->VSSetShader(gpu.vertex_shader.get(), nullptr, 0);
    context->VSSetConstantBuffers(0, 1, &constant_buffer);
    context->PSSetShader(gpu.pixel_shader.get(), nullptr, 0);
    context->OMSetBlendState(gpu.blend_state.get(), blend_factor, 0xFFFFFFFFu);
    context->RSSetState(gpu.rasterizer_state.get());
    context->RSSetViewports(1, &viewport);
    context->OMSetRenderTargets(1, &view, nullptr);
    context->Draw(static_cast<UINT>(count), 0);
    return S_OK;
}

// Averages the samples of each pixel into the destination, which must be single-sampled, of
// default usage and of the target's size. The call returns no result, so an error does not show
// here.
void resolve_into(Gpu& gpu, const RenderTarget& target, ID3D11Texture2D* destination) {
    gpu.context->ResolveSubresource(destination, 0, target.texture.get(), 0, DXGI_FORMAT_B8G8R8A8_UNORM);
}

// Makes two textures because neither can do both jobs: a resolve needs a destination of default
// usage, and the CPU can map only the staging one. The pixels have to be copied from the first to
// the second in between.
HRESULT create_read_back(Gpu& gpu, std::int32_t width, std::int32_t height, ReadBack& out) {
    ReadBack read;
    D3D11_TEXTURE2D_DESC desc = bgra_texture_desc(width, height, 1);
    HRESULT hr = gpu.device->CreateTexture2D(&desc, nullptr, read.resolved.put());
    if (SUCCEEDED(hr) && !read.resolved) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    // The rest of the description is reused, so size and format match, as a copy between the two
    // requires. Staging textures allow no bind flags, and the base description sets none.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    hr = gpu.device->CreateTexture2D(&desc, nullptr, read.staging.put());
    if (SUCCEEDED(hr) && !read.staging) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    out = std::move(read);
    return S_OK;
}

}  // namespace tx
