#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/DrawGrid.h"

#include <QStringList>

#include <memory>
#include <vector>

class TGraphButton;
class TPanel;

// The picture catalog of the "Setup" page: themes from Data/list.dir in the theme grid, previews
// from Data/<folder>/*.bmp shown as thumbnails a page at a time in the picture grid, full pictures
// under Pict/<folder>/. Its grids are made in the window's catalog panel and belong to the window.
class TCatalog {
public:
    // The paging buttons of the picture grid, made by the window's layout.
    struct TPagingButtons {
        TGraphButton* Home;
        TGraphButton* Up;
        TGraphButton* Down;
        TGraphButton* End;
    };
    // One preview of the selected theme; its thumbnail is made when its row is first painted.
    struct TThumbFile {
        QString Path;
        std::unique_ptr<TBitmap> Thumb;
    };

    // Makes the two grids in `list`, right-aligned after the paging buttons' panel already there,
    // and takes the paging buttons' clicks and the panel's resizes.
    TCatalog(TPanel* list, TPagingButtons paging);
    // Lets go of the events of the window's components, which outlive it.
    ~TCatalog();
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    TDrawGrid* DrawGridFolders() const { return drawGridFolders_; }
    TDrawGrid* DrawGridFiles() const { return drawGridFiles_; }
    TPanel* PanelFoldersOffset() const { return panelFoldersOffset_; } // the spacer between the grids

    // Reads `dataDir` + "list.dir", selects the first theme and lists its pictures, whose full
    // pictures lie under `pictDir`. Throws when the list cannot be read.
    void Startup(const QString& dataDir, const QString& pictDir);
    // Forgets themes and pictures, thumbnails first.
    void Release();
    // Lists the pictures of the theme in the theme grid's current row, from the first one.
    void LoadThemeFiles();
    // Releases every cached thumbnail; the paths stay and the next paint makes them again.
    void FreeThumbnails();
    // Shows the pictures from entry `n` on, clamped so that the grid stays as full as it can.
    void ScrollFilesTo(int n);
    // The full picture of the highlighted row, or "" when that row shows no picture.
    QString HighlightedPicture() const;

    const QStringList& Themes() const { return FThemes; }             // lines of list.dir: folder=title
    const std::vector<TThumbFile>& ThumbFiles() const { return FThumbFiles; }
    const QStringList& PictureFiles() const { return FPictureFiles; } // in the order of ThumbFiles()
    int FirstFile() const { return FFirstFile; }                      // entry in the picture grid's top row

    // Highlights the picture `step` places after the highlighted one (before it when negative),
    // turning the page when it lies off the screen; nothing beyond the first or the last picture.
    // Left and Right in the picture grid.
    void StepPicture(int step);

    // A double click, Enter or Space on the picture grid asks for a game with the highlighted
    // picture; the sender is the picture grid.
    TNotifyEvent OnStartGame;

    void DrawGridFoldersDrawCell(TObject* sender, QPainter& canvas, int col, int row, const QRect& rect,
                                 TGridDrawState state);
    void DrawGridFoldersClick(TObject* sender);
    void DrawGridFilesDrawCell(TObject* sender, QPainter& canvas, int col, int row, const QRect& rect,
                               TGridDrawState state);
    void PanelListResize(TObject* sender);
    void GraphButtonHomeClick(TObject* sender);
    void GraphButtonUpClick(TObject* sender);
    void GraphButtonDownClick(TObject* sender);
    void GraphButtonEndClick(TObject* sender);

private:
    void StartGameFromCatalog();

    TPanel* list_;
    TPagingButtons paging_;
    QObject* pictureKeys_ = nullptr;
    TDrawGrid* drawGridFolders_ = nullptr;
    TDrawGrid* drawGridFiles_ = nullptr;
    TPanel* panelFoldersOffset_ = nullptr;
    QString dataDir_;
    QString pictDir_;
    QStringList FThemes;
    std::vector<TThumbFile> FThumbFiles;
    QStringList FPictureFiles;
    int FFirstFile = 0;
};
