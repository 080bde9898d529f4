#include "app/Catalog.h"

#include "app/ListCell.h"
#include "controls/GraphButton.h"
#include "res/Palette.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"
#include "toolkit/PictureFile.h"
#include "toolkit/PressKey.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Keys of the picture grid besides its own: Enter, keypad Enter and Space on the highlighted
// picture start the game, as a double click does; Left and Right go to the previous and the next
// picture.
class TPictureKeys : public QObject {
public:
    TPictureKeys(QObject* parent, std::function<void()> start, std::function<void(int)> step)
        : QObject(parent)
        , start_(std::move(start))
        , step_(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsPressKey(*key)) {
            if (!key->isAutoRepeat())
                Guarded(start_);
            return true;
        }
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            TWinControl::SetFocusCues(qobject_cast<QWidget*>(watched), true);
            Guarded([&] { step_(key->key() == Qt::Key_Left ? -1 : 1); });
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void()> start_;
    std::function<void(int)> step_;
};


namespace CatalogLayout {
constexpr int FilesWidth = 140, FilesColumn = 136;
constexpr int FoldersRowHeight = 28, FoldersFontPx = 17;
constexpr int Spacer = 3;
// The grids' sunken frame takes 2 pixels on each side.
constexpr int GridFrame = 4;
// A picture row holds a thumbnail with room around it.
constexpr int PictureRowHeight = 94;
constexpr int ThumbWidth = 126, ThumbHeight = 90;
} // namespace CatalogLayout

bool Highlighted(TGridDrawState state)
{
    return state & (gdSelected | gdFocused);
}

// The text before the first "=" of a line (the whole line when it has none).
QString FolderOf(const QString& line)
{
    const int sign = line.indexOf(QLatin1Char('='));
    return sign < 0 ? line : line.left(sign);
}

} // namespace

TCatalog::TCatalog(TPanel* list, TPagingButtons paging)
    : list_(list)
    , paging_(paging)
{
    using namespace CatalogLayout;
    // Right-aligned children line up from the right edge in the order they are made: the paging
    // buttons, the picture grid, a spacer; the theme grid takes the rest.
    drawGridFiles_ = new TDrawGrid(list);
    drawGridFiles_->Name = "DrawGridFiles";
    drawGridFiles_->SetColor(clArea);
    drawGridFiles_->SetBounds(0, 0, FilesWidth, 100);
    drawGridFiles_->SetColWidths(0, FilesColumn);
    drawGridFiles_->SetDefaultRowHeight(PictureRowHeight);
    drawGridFiles_->Cursor = crHandPoint;
    drawGridFiles_->Hint = QStringLiteral("Выбор картинок. Двойной щелчок — загрузить картинку и начать игру");
    drawGridFiles_->SetAlign(TAlign::alRight);

    panelFoldersOffset_ = new TPanel(list);
    panelFoldersOffset_->Name = "PanelFoldersOffset";
    panelFoldersOffset_->SetColor(clArea);
    panelFoldersOffset_->SetBevelOuter(TPanelBevel::bvNone);
    panelFoldersOffset_->SetBounds(0, 0, Spacer, 100);
    panelFoldersOffset_->SetAlign(TAlign::alRight);

    drawGridFolders_ = new TDrawGrid(list);
    drawGridFolders_->Name = "DrawGridFolders";
    drawGridFolders_->SetColor(clArea);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(FoldersFontPx);
    drawGridFolders_->setFont(font);
    drawGridFolders_->FontColor = clYellow;
    drawGridFolders_->SetDefaultRowHeight(FoldersRowHeight);
    drawGridFolders_->SetVerticalScrollBar(true);
    drawGridFolders_->Cursor = crHandPoint;
    drawGridFolders_->Hint = QStringLiteral("Выбор тематик картинок");
    drawGridFolders_->SetAlign(TAlign::alClient);

    drawGridFolders_->OnDrawCell = [this](TObject* s, QPainter& c, int col, int row, const QRect& r,
                                         TGridDrawState st) { DrawGridFoldersDrawCell(s, c, col, row, r, st); };
    drawGridFolders_->OnClick = [this](TObject* s) { DrawGridFoldersClick(s); };
    drawGridFiles_->OnDrawCell = [this](TObject* s, QPainter& c, int col, int row, const QRect& r,
                                       TGridDrawState st) { DrawGridFilesDrawCell(s, c, col, row, r, st); };
    drawGridFiles_->OnDblClick = [this](TObject*) { StartGameFromCatalog(); };
    pictureKeys_ = new TPictureKeys(drawGridFiles_, [this] { StartGameFromCatalog(); },
                                    [this](int step) { StepPicture(step); });
    drawGridFiles_->installEventFilter(pictureKeys_);
    paging.Home->OnClick = [this](TObject* s) { GraphButtonHomeClick(s); };
    paging.Up->OnClick = [this](TObject* s) { GraphButtonUpClick(s); };
    paging.Down->OnClick = [this](TObject* s) { GraphButtonDownClick(s); };
    paging.End->OnClick = [this](TObject* s) { GraphButtonEndClick(s); };
    list->OnResize = [this](TObject* s) { PanelListResize(s); };
}

TCatalog::~TCatalog()
{
    delete pictureKeys_;
    for (TDrawGrid* grid : {drawGridFolders_, drawGridFiles_}) {
        grid->OnDrawCell = nullptr;
        grid->OnClick = nullptr;
        grid->OnDblClick = nullptr;
    }
    for (TGraphButton* button : {paging_.Home, paging_.Up, paging_.Down, paging_.End})
        button->OnClick = nullptr;
    list_->OnResize = nullptr;
}

void TCatalog::Startup(const QString& dataDir, const QString& pictDir)
{
    Release();
    dataDir_ = dataDir;
    pictDir_ = pictDir;
    // Blank lines and lines without "=" name no theme; they are left out.
    for (const QString& line : ReadTextLines(dataDir_ + QStringLiteral("list.dir")))
        if (line.contains(QLatin1Char('=')))
            FThemes.append(line);
    drawGridFolders_->SetRowCount(static_cast<int>(FThemes.size()));
    drawGridFolders_->SetRow(0);
    LoadThemeFiles();
}

void TCatalog::Release()
{
    FreeThumbnails();
    FThumbFiles.clear();
    FPictureFiles.clear();
    FThemes.clear();
}

void TCatalog::LoadThemeFiles()
{
    FreeThumbnails();
    FThumbFiles.clear();
    FPictureFiles.clear();
    const int theme = drawGridFolders_->Row();
    // An empty catalog has no theme whose pictures could be listed.
    if (theme >= 0 && theme < FThemes.size()) {
        const QString folder = FolderOf(FThemes[theme]);
        const QString dataPath = dataDir_ + folder + QLatin1Char('/');
        const QString picturePath = pictDir_ + folder + QLatin1Char('/');
        // Regular files only, hidden ones left out, in the order the file system gives them.
        const QDir dir(dataPath, QStringLiteral("*.bmp"), QDir::Unsorted, QDir::Files);
        for (const QString& name : dir.entryList()) {
            FThumbFiles.push_back(TThumbFile {dataPath + name, nullptr});
            FPictureFiles.append(picturePath + name);
        }
    }
    FFirstFile = 0;
    drawGridFiles_->SetRow(0);
    drawGridFiles_->Invalidate();
}

void TCatalog::FreeThumbnails()
{
    for (TThumbFile& file : FThumbFiles)
        file.Thumb.reset();
}

void TCatalog::ScrollFilesTo(int n)
{
    const int last = static_cast<int>(FThumbFiles.size()) - drawGridFiles_->RowCount();
    if (n > last)
        n = last;
    if (n < 0)
        n = 0;
    if (n != FFirstFile) {
        // The highlight stays on its row while the pictures move under it.
        FFirstFile = n;
        drawGridFiles_->Invalidate();
    }
}

QString TCatalog::HighlightedPicture() const
{
    const int i = FFirstFile + drawGridFiles_->Row();
    return i >= 0 && i < FPictureFiles.size() ? FPictureFiles[i] : QString();
}

void TCatalog::StepPicture(int step)
{
    const int count = static_cast<int>(FThumbFiles.size());
    const int rows = drawGridFiles_->RowCount();
    const int current = FFirstFile + drawGridFiles_->Row();
    // From a row below the last picture, back goes to the last one.
    const int target = std::min(current, count) + step;
    if (count == 0 || target < 0 || target >= count || target == current)
        return;
    // A picture off the screen turns the page as the paging buttons do.
    if (target < FFirstFile)
        ScrollFilesTo(FFirstFile - rows);
    else if (target >= FFirstFile + rows)
        ScrollFilesTo(FFirstFile + rows);
    drawGridFiles_->SetRow(target - FFirstFile);
}

void TCatalog::StartGameFromCatalog()
{
    if (OnStartGame)
        OnStartGame(drawGridFiles_);
}

void TCatalog::DrawGridFoldersDrawCell(TObject*, QPainter& canvas, int, int row, const QRect& rect,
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
        canvas.setFont(drawGridFolders_->font());
        const QFontMetrics metrics(canvas.font());
        const int cx = metrics.horizontalAdvance(title);
        const int cy = metrics.height();
        canvas.setPen(PaintListCell(canvas, rect, Highlighted(state), drawGridFolders_->Color(),
                                    drawGridFolders_->FontColor));
        const int x = rect.left() + rect.width() / 2 - cx / 2;
        const int y = rect.top() + rect.height() / 2 - cy / 2;
        canvas.drawText(QRect(x, y, cx, cy), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
    } catch (...) {
    }
}

void TCatalog::DrawGridFoldersClick(TObject*)
{
    LoadThemeFiles();
}

void TCatalog::DrawGridFilesDrawCell(TObject*, QPainter& canvas, int, int row, const QRect& rect,
                                      TGridDrawState state)
{
    using namespace CatalogLayout;
    try {
        PaintListCell(canvas, rect, Highlighted(state), drawGridFiles_->Color(), drawGridFiles_->FontColor);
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

void TCatalog::PanelListResize(TObject*)
{
    using namespace CatalogLayout;
    drawGridFolders_->SetColWidths(0, drawGridFolders_->Width() - GridFrame);
    // Whole rows of 94 pixels, counted in integers so that a multiple of 94 is exact.
    const int inside = drawGridFiles_->Height() - GridFrame;
    const int rows = std::max(1, inside >= 0 ? inside / PictureRowHeight : 0);
    drawGridFiles_->SetRowCount(rows);
    drawGridFiles_->SetDefaultRowHeight(inside >= 0 ? inside / rows : -1);
}

void TCatalog::GraphButtonHomeClick(TObject*)
{
    ScrollFilesTo(0);
}

void TCatalog::GraphButtonUpClick(TObject*)
{
    ScrollFilesTo(FFirstFile - drawGridFiles_->RowCount());
}

void TCatalog::GraphButtonDownClick(TObject*)
{
    ScrollFilesTo(FFirstFile + drawGridFiles_->RowCount());
}

void TCatalog::GraphButtonEndClick(TObject*)
{
    ScrollFilesTo(static_cast<int>(FThumbFiles.size()) - drawGridFiles_->RowCount());
}
