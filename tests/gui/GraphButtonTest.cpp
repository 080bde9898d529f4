#include "controls/GraphButton.h"
#include "res/ButtonArt.h"
#include "res/DefaultGlyphs.h"
#include "toolkit/Errors.h"
#include "toolkit/Panel.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr QRgb kPanelColour = qRgb(0, 120, 120);

// One solid colour per state, so the painted pixel names the glyph shown.
constexpr QRgb kStateColour[GlyphStateCount] = {
    qRgb(90, 90, 90),   // disabled
    qRgb(0, 0, 200),    // released
    qRgb(0, 200, 0),    // mouse over
    qRgb(200, 0, 0),    // pressed
    qRgb(200, 200, 0),  // checked
};

TBitmap Solid(int width, int height, QRgb colour)
{
    return TBitmap::Colour(width, height, colour);
}

// A top-level panel hosting buttons, shown on the offscreen screen, with the mouse driven by
// real Qt events.
class GraphButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = std::make_unique<TPanel>();
        panel->SetBevelOuter(TPanelBevel::bvNone);
        panel->SetColor(QColor(kPanelColour));
        panel->setGeometry(40, 40, 300, 120);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        oldReporter = SetErrorReporter([this](const QString& text) { errors.push_back(text); });
    }

    void TearDown() override
    {
        SetErrorReporter(oldReporter);
        // Park the pointer away from where the next test puts its buttons.
        QCursor::setPos(QPoint(700, 700));
        QCoreApplication::processEvents();
        panel.reset();
    }

    // A button at (left, top) with one solid 32 x 32 glyph per state.
    TGraphButton* AddButton(int left, int top, TGraphButtonStyle style = gbl_Button)
    {
        auto* button = new TGraphButton(panel.get());
        button->SetParent(panel.get());
        button->SetLeft(left);
        button->SetTop(top);
        for (int state = 0; state < GlyphStateCount; ++state) {
            const TBitmap glyph = Solid(32, 32, kStateColour[state]);
            button->SetGlyph(state, &glyph);
        }
        button->SetStyle(style);
        button->OnClick = [this](TObject* sender) { clicks.push_back(static_cast<TGraphButton*>(sender)); };
        return button;
    }

    static QPoint Centre(const TGraphButton* b) { return b->BoundsRect().center(); }
    static QPoint Outside(const TGraphButton* b) { return b->BoundsRect().bottomRight() + QPoint(20, 20); }

    void Move(QPoint p) { QTest::mouseMove(panel.get(), p); }
    void Press(QPoint p) { QTest::mousePress(panel.get(), Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, p); }

    QImage Screen() const { return panel->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The state whose colour the button shows at its centre, or -1.
    int ShownState(const TGraphButton* b) const
    {
        const QRgb shown = Screen().pixel(Centre(b)) & 0x00FFFFFFu;
        for (int state = 0; state < GlyphStateCount; ++state)
            if (shown == (kStateColour[state] & 0x00FFFFFFu))
                return state;
        return -1;
    }

    std::unique_ptr<TPanel> panel;
    std::vector<TGraphButton*> clicks;
    std::vector<QString> errors;
    ErrorReporter oldReporter;
};

TEST_F(GraphButtonTest, IsCreatedAt32By32WithTheDefaults)
{
    TGraphButton button;
    EXPECT_EQ(button.BoundsRect(), QRect(0, 0, 32, 32));
    EXPECT_TRUE(button.AutoSize());
    EXPECT_EQ(button.Style(), gbl_Button);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(button.TransparentColor(), QColor(128, 128, 0));
    EXPECT_FALSE(button.EraseBackground());
    EXPECT_EQ(button.Cursor, crDefault);
    EXPECT_EQ(button.GetGlyph(GlyphStateCount), nullptr);
}

// The lifecycle of a push button under the mouse, step by step.
TEST_F(GraphButtonTest, FollowsThePointerThroughAPressAndAClick)
{
    TGraphButton* b = AddButton(20, 20);
    const QPoint in = Centre(b), out = Outside(b);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool down, inside;
        int glyph;
        bool holdsCapture;
        size_t clicks;
    };
    const Step steps[] = {
        {"pointer enters", [&] { Move(in); }, false, true, gsMouseOver, true, 0},
        {"left button pressed", [&] { Press(in); }, true, true, gsPressed, true, 0},
        {"dragged out", [&] { Move(out); }, true, false, gsMouseOver, true, 0},
        {"dragged back in", [&] { Move(in + QPoint(3, 3)); }, true, true, gsPressed, true, 0},
        {"released inside", [&] { Release(in + QPoint(3, 3)); }, false, false, gsReleased, false, 1},
        {"moves again", [&] { Move(in - QPoint(2, 2)); }, false, true, gsMouseOver, true, 1},
        {"leaves while idle", [&] { Move(out); }, false, false, gsReleased, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(b->Down(), s.down);
        EXPECT_EQ(b->MouseInside(), s.inside);
        EXPECT_EQ(b->GlyphIndex(), s.glyph);
        EXPECT_EQ(ShownState(b), s.glyph);
        EXPECT_EQ(b->MouseCapture(), s.holdsCapture);
        EXPECT_EQ(clicks.size(), s.clicks);
    }
}

TEST_F(GraphButtonTest, ReleaseOutsideAfterDraggingOutIsNoClick)
{
    TGraphButton* box = AddButton(20, 20, gbl_CheckBox);
    Move(Centre(box));
    Press(Centre(box));
    Move(Outside(box));
    Release(Outside(box));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(box->Down());
    EXPECT_EQ(ShownState(box), gsReleased);
    EXPECT_EQ(TControl::CaptureControl(), nullptr);
}

TEST_F(GraphButtonTest, PointerLeavingThePanelEndsTheMouseOver)
{
    TGraphButton* b = AddButton(0, 0);
    Move(QPoint(5, 5));
    ASSERT_TRUE(b->MouseInside());
    QCursor::setPos(panel->mapToGlobal(QPoint(-30, -30)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(b->MouseInside());
    EXPECT_FALSE(b->MouseCapture());
    EXPECT_EQ(ShownState(b), gsReleased);
}

TEST_F(GraphButtonTest, QuickDoubleClickTogglesACheckBoxOnce)
{
    TGraphButton* box = AddButton(20, 20, gbl_CheckBox);
    int doubles = 0;
    box->OnDblClick = [&](TObject*) { ++doubles; };
    // Through the window, so that Qt itself turns the second press into a double click.
    QTest::mouseDClick(panel->windowHandle(), Qt::LeftButton, {}, Centre(box));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(box->Checked());
    EXPECT_FALSE(box->Down());
}

TEST_F(GraphButtonTest, RadioClickChecksItselfAndUnchecksItsSiblingsFirst)
{
    TGraphButton* low = AddButton(10, 10, gbl_RadioButton);
    TGraphButton* normal = AddButton(50, 10, gbl_RadioButton);
    TGraphButton* high = AddButton(90, 10, gbl_RadioButton);
    TGraphButton* box = AddButton(130, 10, gbl_CheckBox);
    // A radio button of another parent is another group.
    TPanel other(panel.get());
    other.setGeometry(200, 10, 60, 60);
    auto* stranger = new TGraphButton(&other);
    stranger->SetParent(&other);
    stranger->SetStyle(gbl_RadioButton);
    stranger->SetChecked(true);
    box->SetChecked(true);
    low->SetChecked(true);

    std::vector<std::array<bool, 3>> seen;
    auto record = [&](TObject*) { seen.push_back({low->Checked(), normal->Checked(), high->Checked()}); };
    low->OnClick = normal->OnClick = high->OnClick = record;

    Move(Centre(high));
    Press(Centre(high));
    Release(Centre(high));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::array<bool, 3> {false, false, true}));

    // The checked one stays checked and still runs its handler.
    Move(Centre(high) + QPoint(1, 0));
    Press(Centre(high));
    Release(Centre(high));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::array<bool, 3> {false, false, true}));

    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(stranger->Checked());
    EXPECT_EQ(ShownState(low), gsReleased);
    EXPECT_EQ(ShownState(high), gsChecked);

    // From code too, and without a click event.
    normal->SetChecked(true);
    EXPECT_FALSE(high->Checked());
    EXPECT_TRUE(normal->Checked());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GraphButtonTest, CheckedBelongsToCheckBoxesAndRadioButtonsOnly)
{
    TGraphButton* push = AddButton(10, 10);
    push->SetChecked(true);
    EXPECT_FALSE(push->Checked());

    TGraphButton* box = AddButton(50, 10, gbl_CheckBox);
    box->SetChecked(true);
    box->SetStyle(gbl_RadioButton);
    EXPECT_FALSE(box->Checked());
    box->SetChecked(true);
    box->SetStyle(gbl_RadioButton); // the same style: nothing changes
    EXPECT_TRUE(box->Checked());
}

TEST_F(GraphButtonTest, ClickFromCodeTogglesAndFiresWithoutTouchingTheMouseState)
{
    TGraphButton* box = AddButton(10, 10, gbl_CheckBox);
    bool checkedInHandler = false;
    box->OnClick = [&](TObject*) { checkedInHandler = box->Checked(); };
    Move(Centre(box));
    box->Click();
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(checkedInHandler);
    EXPECT_TRUE(box->MouseInside());
    EXPECT_EQ(ShownState(box), gsPressed);
    box->Click();
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(checkedInHandler);
}

TEST_F(GraphButtonTest, FailingHandlerStillEndsThePress)
{
    TGraphButton* b = AddButton(10, 10);
    b->OnClick = [](TObject*) { throw Exception(QStringLiteral("Нет картинки")); };
    Move(Centre(b));
    Press(Centre(b));
    Release(Centre(b));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("Нет картинки"));
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->MouseInside());
    EXPECT_EQ(ShownState(b), gsReleased);
}

// Enabled, checked, down, pointer inside -> glyph, reached through real mouse events.
TEST_F(GraphButtonTest, StateChoosesTheGlyph)
{
    struct Case {
        bool enabled, checked, down, inside;
        int glyph;
    };
    const Case cases[] = {
        {false, false, false, false, gsDisabled}, {false, true, true, true, gsDisabled},
        {false, false, true, false, gsDisabled},  {false, true, false, true, gsDisabled},
        {true, true, false, true, gsPressed},     {true, true, true, true, gsPressed},
        {true, true, false, false, gsChecked},    {true, true, true, false, gsChecked},
        {true, false, true, true, gsPressed},     {true, false, true, false, gsMouseOver},
        {true, false, false, true, gsMouseOver},  {true, false, false, false, gsReleased},
    };
    int left = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " checked " << c.checked << " down "
                                        << c.down << " inside " << c.inside);
        TGraphButton* b = AddButton(left, 40, gbl_CheckBox);
        left += 20; // fresh ground for each, so the pointer's last place does not matter
        b->SetChecked(c.checked);
        Move(Centre(b));
        if (c.down)
            Press(Centre(b));
        if (!c.inside)
            Move(Outside(b));
        if (!c.enabled)
            b->SetEnabled(false);
        EXPECT_EQ(b->GlyphIndex(), c.glyph);
        EXPECT_EQ(ShownState(b), c.glyph);
        if (c.down)
            Release(c.inside ? Centre(b) : Outside(b));
        b->SetVisible(false);
    }
}

TEST_F(GraphButtonTest, HiddenOrDisabledButtonLetsTheMouseGo)
{
    // A button on a page that a hot key hides while the button is held down.
    TPanel page(panel.get());
    page.setGeometry(0, 0, 150, 100);
    page.show();
    auto* b = new TGraphButton(&page);
    b->SetParent(&page);
    b->SetBounds(20, 20, 32, 32);
    int clicked = 0;
    b->OnClick = [&](TObject*) { ++clicked; };
    Move(QPoint(30, 30));
    Press(QPoint(30, 30));
    ASSERT_TRUE(b->MouseCapture());
    page.hide();
    Release(QPoint(30, 30));
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(TControl::CaptureControl(), nullptr);

    // Disabled under the pointer: the hover ends, and comes back re-enabled as released.
    TGraphButton* shown = AddButton(200, 20);
    Move(Centre(shown));
    ASSERT_TRUE(shown->MouseCapture());
    shown->SetEnabled(false);
    EXPECT_FALSE(shown->MouseCapture());
    EXPECT_EQ(ShownState(shown), gsDisabled);
    shown->SetEnabled(true);
    EXPECT_EQ(ShownState(shown), gsReleased);
}

TEST_F(GraphButtonTest, AutoSizeFollowsTheGlyphsHeld)
{
    TGraphButton fresh;
    const TBitmap wide = Solid(50, 20, qRgb(1, 2, 3));
    fresh.SetGlyph(gsReleased, &wide);
    EXPECT_EQ(fresh.BoundsRect().size(), QSize(50, 20));

    TGraphButton fixed;
    fixed.SetBounds(7, 9, 32, 32);
    fixed.SetAutoSize(false);
    const TBitmap tall = Solid(30, 40, qRgb(1, 2, 3));
    fixed.SetGlyph(gsReleased, &wide);
    fixed.SetGlyph(gsPressed, &tall);
    EXPECT_EQ(fixed.BoundsRect(), QRect(7, 9, 32, 32));
    fixed.SetAutoSize(true);
    EXPECT_EQ(fixed.BoundsRect(), QRect(7, 9, 50, 40));

    // A dropped glyph counts 0 until its default comes back; with nothing held the size stands.
    fixed.SetGlyph(gsPressed, nullptr);
    EXPECT_EQ(fixed.BoundsRect(), QRect(7, 9, 50, 20));
    fixed.SetGlyph(gsReleased, nullptr);
    EXPECT_EQ(fixed.BoundsRect(), QRect(7, 9, 50, 20));
}

TEST_F(GraphButtonTest, DroppedGlyphFallsBackToTheDefault)
{
    TGraphButton* b = AddButton(10, 10);
    EXPECT_EQ(ShownState(b), gsReleased);
    b->SetGlyph(gsReleased, nullptr);
    const QImage screen = Screen();
    const TBitmap expected = DefaultGlyph(gsReleased);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb want = (expected.Pixel(x, y) & 0x00FFFFFFu) == (clOlive.rgb() & 0x00FFFFFFu)
                                  ? kPanelColour
                                  : expected.Pixel(x, y);
            ASSERT_EQ(screen.pixel(10 + x, 10 + y) & 0x00FFFFFFu, want & 0x00FFFFFFu) << x << "," << y;
        }
}

// The glyph is centred by integer halves and cut at the button's edges.
TEST_F(GraphButtonTest, DrawsTheGlyphCentredAndClipped)
{
    auto pattern = [](int w, int h) {
        TBitmap b = TBitmap::Colour(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, qRgb(10 + 3 * x, 40 + 5 * y, 200));
        return b;
    };
    struct Case {
        const char* what;
        QSize button;
        TBitmap glyph;
        QPoint origin;
    };
    const Case cases[] = {
        {"exit button", {73, 42}, ButtonGlyph(QStringLiteral("GraphButtonQuit"), gsReleased), {0, 1}},
        {"odd sizes", {32, 32}, pattern(21, 11), {6, 11}},
        {"larger than the button", {20, 20}, pattern(31, 25), {-5, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* b = new TGraphButton(panel.get());
        b->SetParent(panel.get());
        b->SetBounds(100, 30, c.button.width(), c.button.height());
        b->SetTransparentColor(QColor(0, 128, 0));
        for (int state = 0; state < GlyphStateCount; ++state)
            b->LoadGlyph(state, c.glyph);
        EXPECT_EQ(b->BoundsRect().size(), c.button);
        const QImage screen = Screen();
        for (int y = -2; y < c.button.height() + 2; ++y)
            for (int x = -2; x < c.button.width() + 2; ++x) {
                const QPoint g = QPoint(x, y) - c.origin;
                const bool inButton = x >= 0 && y >= 0 && x < c.button.width() && y < c.button.height();
                const bool inGlyph = g.x() >= 0 && g.y() >= 0 && g.x() < c.glyph.Width() && g.y() < c.glyph.Height();
                const QRgb want = inButton && inGlyph ? c.glyph.Pixel(g.x(), g.y()) : kPanelColour;
                ASSERT_EQ(screen.pixel(100 + x, 30 + y) & 0x00FFFFFFu, want & 0x00FFFFFFu) << x << "," << y;
            }
        delete b;
    }
}

TEST_F(GraphButtonTest, TransparentPixelsLeaveWhatLiesBelow)
{
    // Below: another button showing solid blue; above: a glyph with an olive hole.
    TGraphButton* below = AddButton(10, 10);
    const TBitmap blue = Solid(32, 32, qRgb(0, 0, 255));
    below->LoadGlyph(gsReleased, blue);
    TBitmap holed = Solid(32, 32, qRgb(255, 128, 0));
    holed.FillRect(QRect(8, 8, 10, 10), qRgb(128, 128, 0));
    auto* above = new TGraphButton(panel.get());
    above->SetParent(panel.get());
    above->SetBounds(26, 10, 32, 32); // overlaps the right half of the lower one
    above->LoadGlyph(gsReleased, holed);

    QImage screen = Screen();
    EXPECT_EQ(screen.pixel(26 + 9, 19) & 0x00FFFFFFu, 0x0000FFu);               // hole over the blue button
    EXPECT_EQ(screen.pixel(26 + 17, 19) & 0x00FFFFFFu, kPanelColour & 0xFFFFFF); // hole over the panel
    EXPECT_EQ(screen.pixel(26 + 2, 19) & 0x00FFFFFFu, 0xFF8000u);                // glyph pixel

    // Another transparent colour paints the olive pixels.
    above->SetTransparentColor(QColor(0, 128, 0));
    screen = Screen();
    EXPECT_EQ(screen.pixel(26 + 9, 19) & 0x00FFFFFFu, 0x808000u);
}

// On a surface of device pixel ratio 2 a glyph with a sharper copy shows that copy pixel for pixel,
// centred as the glyph is, with its pixels of the transparent colour leaving what lies below.
TEST_F(GraphButtonTest, ASharperGlyphShowsPixelForPixelOnADenseSurface)
{
    auto* button = new TGraphButton(panel.get());
    button->SetParent(panel.get());
    button->SetBounds(20, 10, 24, 16); // the 20 x 12 glyph sits 2 pixels in and down
    TBitmap glyph = Solid(20, 12, qRgb(255, 128, 0));
    QImage sharp(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            sharp.setPixel(x, y, qRgb(x * 6, y * 10, 200));
    sharp.setPixel(5, 7, qRgb(128, 128, 0)); // one device pixel of the transparent colour
    sharp.setDevicePixelRatio(2);
    glyph.SetDevice(sharp);
    button->LoadGlyph(gsReleased, glyph);

    QImage surface(panel->size() * 2, QImage::Format_RGB32);
    surface.setDevicePixelRatio(2);
    panel->render(&surface);
    const QPoint at(2 * (20 + 2), 2 * (10 + 2));
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            ASSERT_EQ(surface.pixel(at + QPoint(x, y)), x == 5 && y == 7 ? kPanelColour : sharp.pixel(x, y))
                << x << "," << y;
    // The same glyph without its copy, on the same surface: its logical pixels doubled.
    const TBitmap plain = Solid(20, 12, qRgb(255, 128, 0));
    button->LoadGlyph(gsReleased, plain);
    panel->render(&surface);
    EXPECT_EQ(surface.pixel(at + QPoint(5, 7)), qRgb(255, 128, 0));
}

TEST_F(GraphButtonTest, StoredGlyphsKeepTheButtonsSize)
{
    auto* quit = new TGraphButton(panel.get());
    quit->SetParent(panel.get());
    quit->SetBounds(0, 6, 73, 42);
    LoadStoredGlyphs(*quit, QStringLiteral("GraphButtonQuit"));
    EXPECT_EQ(quit->BoundsRect(), QRect(0, 6, 73, 42));
    EXPECT_EQ(quit->TransparentColor(), QColor(0, 128, 0));
    EXPECT_EQ(*quit->GetGlyph(gsPressed), ButtonGlyph(QStringLiteral("GraphButtonQuit"), gsPressed));
    EXPECT_EQ(quit->GetGlyph(gsPressed)->DeviceRatio(), 1);
    EXPECT_THROW(LoadStoredGlyphs(*quit, QStringLiteral("GraphButtonNowhere")), Exception);
    // For a screen of high density the same glyphs come with sharper copies; the size stays.
    LoadStoredGlyphs(*quit, QStringLiteral("GraphButtonQuit"), 2);
    EXPECT_EQ(quit->BoundsRect(), QRect(0, 6, 73, 42));
    EXPECT_EQ(*quit->GetGlyph(gsPressed), ButtonGlyph(QStringLiteral("GraphButtonQuit"), gsPressed));
    EXPECT_EQ(quit->GetGlyph(gsPressed)->Device().size(), QSize(146, 80));
}

// The keyboard focus: a frame two pixels wide over the edge of the focused button's glyph, and
// nothing else of the window changes; without focus frames (no key used yet, or a mouse press
// since) no pixel changes.
TEST_F(GraphButtonTest, TheFocusFrameEdgesTheFocusedButtonOnlyAndOnlyAfterKeys)
{
    TGraphButton* a = AddButton(20, 20);
    TGraphButton* b = AddButton(80, 20, gbl_CheckBox);
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    const QImage plain = Screen();
    // Every pixel as plain, but the edge of `framed` (if any) in the frame's colour.
    auto expectFramed = [&](const TGraphButton* framed) {
        const QImage now = Screen();
        const QRect edge = framed ? framed->BoundsRect() : QRect();
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const bool onEdge = edge.contains(x, y) && !edge.adjusted(2, 2, -2, -2).contains(x, y);
                const QRgb want = onEdge ? clAqua.rgb() : plain.pixel(x, y);
                ASSERT_EQ(now.pixel(x, y) & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
            }
    };

    a->SetFocus(Qt::TabFocusReason);
    EXPECT_TRUE(a->Focused());
    EXPECT_FALSE(b->Focused());
    expectFramed(nullptr);
    TWinControl::SetFocusCues(panel.get(), true);
    expectFramed(a);
    b->SetFocus(Qt::TabFocusReason);
    expectFramed(b);
    // Disabled, it shows no frame; enabled again, it has the focus still.
    b->SetEnabled(false);
    EXPECT_EQ(ShownState(b), gsDisabled);
    EXPECT_EQ(Screen().pixel(b->BoundsRect().topLeft()) & 0xFFFFFFu, kStateColour[gsDisabled] & 0xFFFFFFu);
    b->SetEnabled(true);
    expectFramed(b);
    // A mouse press anywhere in the window takes the frames away.
    Press(QPoint(250, 100));
    Release(QPoint(250, 100));
    expectFramed(nullptr);
    EXPECT_TRUE(b->Focused());
}

TEST_F(GraphButtonTest, SpaceAndEnterPressTheFocusedButton)
{
    TGraphButton* box = AddButton(20, 20, gbl_CheckBox);
    AddButton(80, 20); // never pressed: the keys go to the focused button alone
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    box->SetFocus(Qt::TabFocusReason);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    };
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        clicks.clear();
        const bool checked = box->Checked();
        QTest::keyClick(panel->windowHandle(), c.key, c.modifiers);
        EXPECT_EQ(clicks, c.presses ? std::vector<TGraphButton*> {box} : std::vector<TGraphButton*> {});
        EXPECT_EQ(box->Checked(), c.presses ? !checked : checked);
    }
    // A key held down presses once.
    clicks.clear();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(panel.get(), &repeat);
    EXPECT_TRUE(clicks.empty());
    // A button that cannot be used takes no keys, though the focus is held for it.
    for (auto [what, hide] : {std::pair {"disabled", false}, std::pair {"hidden", true}}) {
        SCOPED_TRACE(what);
        hide ? box->SetVisible(false) : box->SetEnabled(false);
        QTest::keyClick(panel->windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(clicks.empty());
        box->SetVisible(true);
        box->SetEnabled(true);
    }
}

} // namespace
