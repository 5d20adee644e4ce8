#include "views/output/graphics/wx/PictureFiles.h"

#include "views/common/wx/PreviewWindow.h"
#include "views/common/wx/SaveDialog.h"
#include "views/output/graphics/PictureWrite.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/ResultsPlot.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/print.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace Xeb::Plot
{

namespace
{

// A folder of the running user's alone (mode 0700) for a picture that the toolkit can
// only write by name; removed with what it holds when it goes.
class PrivateFolder
{
public:
    PrivateFolder()
    {
        std::error_code ec;
        const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (tmp / "xeb-picture.XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    bool Ok() const { return !m_path.empty(); }
    std::filesystem::path operator/(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The part of a picture that holds its drawing: the smallest rectangle around every pixel
// that is not white, widened by margin on each side (within the picture); the whole
// picture when nothing was drawn.
wxRect DrawnPart(const wxImage& image, int margin)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * w + x);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {0, 0, w, h};
    wxRect drawn(wxPoint(left, top), wxPoint(right, bottom));
    return drawn.Inflate(margin).Intersect(wxRect(0, 0, w, h));
}

// The picture drawn on a white bitmap of size pixels, k pixels per logical unit.
wxBitmap DrawnBitmap(wxSize size, double k, const DrawPicture& draw)
{
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    draw(dc, size, k);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A margin of 2 mm around a drawing cut to its size.
constexpr int kCropMargin = 20; // logical units

} // namespace

std::string LowerExtension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsSvgOrPng(const std::string& path)
{
    const std::string ext = LowerExtension(path);
    return ext == ".svg" || ext == ".png";
}

bool SaveSvgOrPng(const std::string& path, int pageWidth, int pageHeight, const wxString& title,
                  const DrawPicture& draw, std::string& error, Crop crop)
{
    if (path.empty())
    {
        error = "no file name";
        return false;
    }
    if (LowerExtension(path) == ".svg")
    {
        // The SVG drawing writes its file itself, by name: into a private folder first,
        // then to the target as every picture goes.
        PrivateFolder folder;
        if (!folder.Ok())
        {
            error = "cannot write " + path + ": no private folder for the drawing";
            return false;
        }
        const std::filesystem::path drawn = folder / "picture.svg";
        const double k = 96.0 / 254.0;
        const wxSize size(static_cast<int>(pageWidth * k), static_cast<int>(pageHeight * k));
        // Cut to the drawing: the page drawn as pixels at the same scale finds its part.
        const wxRect part = crop == Crop::ToDrawing
                                ? DrawnPart(DrawnBitmap(size, k, draw).ConvertToImage(),
                                            static_cast<int>(kCropMargin * k))
                                : wxRect(size);
        {
            wxSVGFileDC svg(wxString::FromUTF8(drawn.string()), part.width, part.height, 96, title);
            if (!svg.IsOk())
            {
                error = "cannot write " + path;
                return false;
            }
            svg.SetDeviceOrigin(-part.x, -part.y);
            draw(svg, size, k);
        }
        std::error_code ec;
        if (!std::filesystem::exists(drawn, ec) || std::filesystem::file_size(drawn, ec) == 0)
        {
            error = "cannot write " + path + ": the drawing was not made";
            return false;
        }
        return PlacePictureFile(drawn.string(), path, error);
    }

    const double k = 192.0 / 254.0;
    wxImage image =
        DrawnBitmap(wxSize(static_cast<int>(pageWidth * k), static_cast<int>(pageHeight * k)), k,
                    draw)
            .ConvertToImage();
    if (crop == Crop::ToDrawing)
        image = image.GetSubImage(DrawnPart(image, static_cast<int>(kCropMargin * k)));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream png;
    if (!image.SaveFile(png, wxBITMAP_TYPE_PNG))
    {
        error = "cannot write " + path + ": the picture could not be encoded";
        return false;
    }
    const wxStreamBuffer& buffer = *png.GetOutputStreamBuffer();
    return WritePictureFile(
        path,
        [&](std::ostream& out)
        {
            out.write(static_cast<const char*>(buffer.GetBufferStart()),
                      static_cast<std::streamsize>(png.GetLength()));
            return static_cast<bool>(out);
        },
        error);
}

void AskAndSavePicture(wxWindow* parent, const wxString& defaultName, const SavePictureTo& refuses,
                       const SavePictureTo& save,
                       const std::function<void(const std::string&)>& report)
{
    // The document's name with the default type's extension.
    wxString name = defaultName;
    if (!name.empty())
        name = wxString::FromUTF8(std::filesystem::path(name.utf8_string())
                                      .replace_extension(kPictureExtensions[0])
                                      .string());
    SaveDialogOffer offer;
    offer.title = "Save picture";
    offer.name = "SavePicture";
    offer.fileName = name;
    offer.wildcard = "SVG picture (*.svg)|*.svg|PNG picture (*.png)|*.png|Windows metafile "
                     "(*.wmf)|*.wmf";
    SaveThroughDialog(
        parent, offer,
        [](const std::string& chosen, int filter)
        { return PicturePathForType(chosen, kPictureExtensions[std::clamp(filter, 0, 2)]); },
        refuses, save,
        [&report](const std::string& reason) { report("The picture was not saved: " + reason); });
}

void CopyPicture(wxWindow* canvas, const DrawPicture& draw)
{
    if (!canvas) return;
    const wxSize size = canvas->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const int ppi = std::max(1, dc.GetPPI().y);
        draw(dc, size, 1.0 / LogicalPerPixel(ppi));
    }
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
        wxTheClipboard->Close();
    }
}

bool ShowPrintPreview(wxPrintout* view, wxPrintout* print, const wxString& title,
                      const wxString& frameName, int width, int height)
{
    return ShowPreviewWindow(new wxPrintPreview(view, print), title, frameName,
                             wxSize(width, height));
}

} // namespace Xeb::Plot
