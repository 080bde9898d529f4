// The picture catalog of the "Setup" page: themes from Data/list.dir, previews from
// Data/<folder>/*.bmp shown as thumbnails a page at a time, full pictures under Pict/<folder>/.
#include "app/FormMain.h"

#include "toolkit/Palette.h"

#include "controls/GraphButton.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"
#include "toolkit/PictureFile.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Enter, keypad Enter and Space on the highlighted picture start the game, as a double click does.
class TStartKeys : public QObject {
public:
    TStartKeys(QObject* parent, std::function<void()> start)
        : QObject(parent)
        , start_(std::move(start))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool start = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!start || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        if (!key->isAutoRepeat())
            Guarded(start_);
        return true;
    }

private:
    std::function<void()> start_;
};


namespace Layout {
constexpr int FilesWidth = 140, FilesColumn = 136;
constexpr int FoldersRowHeight = 28, FoldersFontPx = 17;
constexpr int Spacer = 3;
// The grids' sunken frame takes 2 pixels on each side.
constexpr int GridFrame = 4;
// A picture row holds a thumbnail with room around it.
constexpr int PictureRowHeight = 94;
constexpr int ThumbWidth = 126, ThumbHeight = 90;
} // namespace Layout

bool Highlighted(TGridDrawState state)
{
    return state & (gdSelected | gdFocused);
}

// The look shared by the setup page's owner-drawn lists: a highlighted cell is filled with the
// highlight colour inside a 1-pixel aqua frame, a plain one with its control's colour.
void FillCell(QPainter& canvas, const QRect& rect, bool highlighted, const QColor& plain)
{
    canvas.fillRect(rect, highlighted ? clHighlight : plain);
    if (highlighted) {
        canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), clAqua);
        canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), clAqua);
        canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), clAqua);
        canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), clAqua);
    }
}

// The text before the first "=" of a line (the whole line when it has none).
QString FolderOf(const QString& line)
{
    const int sign = line.indexOf(QLatin1Char('='));
    return sign < 0 ? line : line.left(sign);
}

} // namespace

void TFormMain::CreateCatalog()
{
    using namespace Layout;
    // Right-aligned children line up from the right edge in the order they are made: the paging
    // buttons, the picture grid, a spacer; the theme grid takes the rest.
    DrawGridFiles = new TDrawGrid(PanelList);
    DrawGridFiles->Name = "DrawGridFiles";
    DrawGridFiles->SetColor(clArea);
    DrawGridFiles->SetBounds(0, 0, FilesWidth, 100);
    DrawGridFiles->SetColWidths(0, FilesColumn);
    DrawGridFiles->SetDefaultRowHeight(PictureRowHeight);
    DrawGridFiles->Cursor = crHandPoint;
    DrawGridFiles->Hint = QStringLiteral("Выбор картинок. Двойной щелчок — загрузить картинку и начать игру");
    DrawGridFiles->SetAlign(TAlign::alRight);

    PanelFoldersOffset = new TPanel(PanelList);
    PanelFoldersOffset->Name = "PanelFoldersOffset";
    PanelFoldersOffset->SetColor(clArea);
    PanelFoldersOffset->SetBevelOuter(TPanelBevel::bvNone);
    PanelFoldersOffset->SetBounds(0, 0, Spacer, 100);
    PanelFoldersOffset->SetAlign(TAlign::alRight);

    DrawGridFolders = new TDrawGrid(PanelList);
    DrawGridFolders->Name = "DrawGridFolders";
    DrawGridFolders->SetColor(clArea);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(FoldersFontPx);
    DrawGridFolders->setFont(font);
    DrawGridFolders->FontColor = clYellow;
    DrawGridFolders->SetDefaultRowHeight(FoldersRowHeight);
    DrawGridFolders->SetVerticalScrollBar(true);
    DrawGridFolders->Cursor = crHandPoint;
    DrawGridFolders->Hint = QStringLiteral("Выбор тематик картинок");
    DrawGridFolders->SetAlign(TAlign::alClient);

    DrawGridFolders->OnDrawCell = [this](TObject* s, QPainter& c, int col, int row, const QRect& r,
                                         TGridDrawState st) { DrawGridFoldersDrawCell(s, c, col, row, r, st); };
    DrawGridFolders->OnClick = [this](TObject* s) { DrawGridFoldersClick(s); };
    DrawGridFiles->OnDrawCell = [this](TObject* s, QPainter& c, int col, int row, const QRect& r,
                                       TGridDrawState st) { DrawGridFilesDrawCell(s, c, col, row, r, st); };
    DrawGridFiles->OnDblClick = [this](TObject*) { StartGameFromCatalog(); };
    DrawGridFiles->installEventFilter(new TStartKeys(DrawGridFiles, [this] { StartGameFromCatalog(); }));
    GraphButtonHome->OnClick = [this](TObject* s) { GraphButtonHomeClick(s); };
    GraphButtonUp->OnClick = [this](TObject* s) { GraphButtonUpClick(s); };
    GraphButtonDown->OnClick = [this](TObject* s) { GraphButtonDownClick(s); };
    GraphButtonEnd->OnClick = [this](TObject* s) { GraphButtonEndClick(s); };
    PanelList->OnResize = [this](TObject* s) { PanelListResize(s); };
}

void TFormMain::CatalogStartup()
{
    CatalogRelease();
    // Blank lines and lines without "=" name no theme; they are left out.
    for (const QString& line : ReadTextLines(FDataDir + QStringLiteral("list.dir")))
        if (line.contains(QLatin1Char('=')))
            FThemes.append(line);
    DrawGridFolders->SetRowCount(static_cast<int>(FThemes.size()));
    DrawGridFolders->SetRow(0);
    LoadThemeFiles();
}

void TFormMain::CatalogRelease()
{
    FreeThumbnails();
    FThumbFiles.clear();
    FPictureFiles.clear();
    FThemes.clear();
}

void TFormMain::LoadThemeFiles()
{
    FreeThumbnails();
    FThumbFiles.clear();
    FPictureFiles.clear();
    const int theme = DrawGridFolders->Row();
    // An empty catalog has no theme whose pictures could be listed.
    if (theme >= 0 && theme < FThemes.size()) {
        const QString folder = FolderOf(FThemes[theme]);
        const QString dataPath = FDataDir + folder + QLatin1Char('/');
        const QString picturePath = FPictDir + folder + QLatin1Char('/');
        // Regular files only, hidden ones left out, in the order the file system gives them.
        const QDir dir(dataPath, QStringLiteral("*.bmp"), QDir::Unsorted, QDir::Files);
        for (const QString& name : dir.entryList()) {
            FThumbFiles.push_back(TThumbFile {dataPath + name, nullptr});
            FPictureFiles.append(picturePath + name);
        }
    }
    FFirstFile = 0;
    DrawGridFiles->SetRow(0);
    DrawGridFiles->Invalidate();
}

void TFormMain::FreeThumbnails()
{
    for (TThumbFile& file : FThumbFiles)
        file.Thumb.reset();
}

void TFormMain::ScrollFilesTo(int n)
{
    const int last = static_cast<int>(FThumbFiles.size()) - DrawGridFiles->RowCount();
    if (n > last)
        n = last;
    if (n < 0)
        n = 0;
    if (n != FFirstFile) {
        // The highlight stays on its row while the pictures move under it.
        FFirstFile = n;
        DrawGridFiles->Invalidate();
    }
}

QString TFormMain::HighlightedPicture() const
{
    const int i = FFirstFile + DrawGridFiles->Row();
    return i >= 0 && i < FPictureFiles.size() ? FPictureFiles[i] : QString();
}

void TFormMain::StartGameFromCatalog()
{
    if (OnStartGame)
        OnStartGame(this);
}

void TFormMain::DrawGridFoldersDrawCell(TObject*, QPainter& canvas, int, int row, const QRect& rect,
                                        TGridDrawState state)
{
    try {
        if (row < 0 || row >= FThemes.size())
            return; // a row without a line stays empty
        const QString folder = FolderOf(FThemes[row]);
        // Two lines with the same folder show the title of the first.
        QString title;
        for (const QString& line : FThemes) {
            if (FolderOf(line).compare(folder, Qt::CaseInsensitive) == 0) {
                title = line.mid(folder.size() + 1);
                break;
            }
        }
        canvas.setFont(DrawGridFolders->font());
        const QFontMetrics metrics(canvas.font());
        const int cx = metrics.horizontalAdvance(title);
        const int cy = metrics.height();
        const bool highlighted = Highlighted(state);
        FillCell(canvas, rect, highlighted, DrawGridFolders->Color());
        canvas.setPen(highlighted ? clWhite : DrawGridFolders->FontColor);
        const int x = rect.left() + rect.width() / 2 - cx / 2;
        const int y = rect.top() + rect.height() / 2 - cy / 2;
        canvas.drawText(QRect(x, y, cx, cy), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    } catch (...) {
    }
}

void TFormMain::DrawGridFoldersClick(TObject*)
{
    LoadThemeFiles();
}

void TFormMain::DrawGridFilesDrawCell(TObject*, QPainter& canvas, int, int row, const QRect& rect,
                                      TGridDrawState state)
{
    using namespace Layout;
    try {
        FillCell(canvas, rect, Highlighted(state), DrawGridFiles->Color());
        const int i = FFirstFile + row;
        if (i < 0 || i >= static_cast<int>(FThumbFiles.size()))
            return;
        TThumbFile& file = FThumbFiles[static_cast<std::size_t>(i)];
        if (!file.Thumb) {
            // A preview that cannot be read leaves its row empty and is tried again next time.
            const TBitmap preview = LoadPictureFile(file.Path);
            const QImage thumb = preview.Image().scaled(ThumbWidth, ThumbHeight, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
            file.Thumb = std::make_unique<TBitmap>(TBitmap::FromImage(thumb));
        }
        const int x = rect.left() + rect.width() / 2 - ThumbWidth / 2;
        const int y = rect.top() + rect.height() / 2 - ThumbHeight / 2;
        canvas.drawImage(x, y, file.Thumb->Image());
    } catch (...) {
    }
}

void TFormMain::PanelListResize(TObject*)
{
    using namespace Layout;
    DrawGridFolders->SetColWidths(0, DrawGridFolders->Width() - GridFrame);
    // Whole rows of 94 pixels, counted in integers so that a multiple of 94 is exact.
    const int inside = DrawGridFiles->Height() - GridFrame;
    const int rows = std::max(1, inside >= 0 ? inside / PictureRowHeight : 0);
    DrawGridFiles->SetRowCount(rows);
    DrawGridFiles->SetDefaultRowHeight(inside >= 0 ? inside / rows : -1);
}

void TFormMain::GraphButtonHomeClick(TObject*)
{
    ScrollFilesTo(0);
}

void TFormMain::GraphButtonUpClick(TObject*)
{
    ScrollFilesTo(FFirstFile - DrawGridFiles->RowCount());
}

void TFormMain::GraphButtonDownClick(TObject*)
{
    ScrollFilesTo(FFirstFile + DrawGridFiles->RowCount());
}

void TFormMain::GraphButtonEndClick(TObject*)
{
    ScrollFilesTo(static_cast<int>(FThumbFiles.size()) - DrawGridFiles->RowCount());
}
