// The window and its controls, in the order the window defines them, each at its place.
#include "platform/controls.h"
#include "platform/gbk_codec.h"
#include "texts/window_texts.h"
#include "ui/browser_box.h"
#include "ui/control_widgets.h"
#include "ui/hit_list.h"
#include "ui/main_window.h"
#include "ui/program_icon.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace zhidu {

namespace {

// The window's size including its frame and title bar.
constexpr QSize kOuterSize(650, 344);
// The right and bottom edges of the controls: a thick title bar never cuts them off.
constexpr QSize kControlsExtent(642, 314);
constexpr int kClockPeriodMs = 1000;

template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* MakeButton(QWidget* window, const char* name, int left, int top, int width, int height,
                        std::string_view caption, bool enabled) {
    auto* button = Place(new QPushButton(window), name, left, top, width, height);
    SetText(button, caption);
    button->setEnabled(enabled);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

EditBox* MakeEditBox(QWidget* window, const char* name, int left, int top, int width, int height,
                     std::string_view text, bool enabled) {
    auto* box = Place(new EditBox(window), name, left, top, width, height);
    SetText(box, text);
    box->setCursorPosition(0);
    box->setEnabled(enabled);
    return box;
}

QRadioButton* MakeOption(QWidget* window, const char* name, int top, std::string_view caption) {
    auto* option = Place(new QRadioButton(window), name, 520, top, 100, 24);
    SetText(option, caption);
    // Not even a click gives an option button the focus: Tab and the arrow keys would then move
    // between it and the search box, and the arrows would switch the options.
    option->setFocusPolicy(Qt::NoFocus);
    return option;
}

void Colour(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(BankStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      controls_(*this, store) {
    // The look is the application's: set before the controls exist, it is not applied to each of
    // them again.
    SetThemedLook(ThemedLook::Blue);
    controls_.SetCaption(texts::kWindowTitle);
    setFixedSize(kOuterSize);
    // The background is the palette's window colour, Qt's name for the button-face colour.
    BuildControls();
    BuildListMenu();
    DescribeControls();
    search_ = new SearchControl(controls_, this);
    banks_ = new BankControl(controls_, *search_, this);
    list_ = new ListCommands(controls_, *banks_, this);
    answers_ = new AnswerControl(controls_, *list_, this);
    WireEvents();
    PlaceOnScreen();
    controls_.clock->start();
    banks_->StartUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    controls_.picture = Place(new QLabel(this), "图片框1", 0, 1, 30, 30);
    controls_.picture->setPixmap(ProgramIconPixmap(QSize(32, 32), devicePixelRatioF()));
    controls_.picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    controls_.advancedButton = MakeButton(this, "高级按钮", 595, 84, 45, 24, texts::kAdvancedCaption, true);
    controls_.checkButton = MakeButton(this, "核对按钮", 548, 84, 45, 24, texts::kCheckCaption, false);
    controls_.duplicatesButton =
        MakeButton(this, "去重复按钮", 501, 84, 45, 24, texts::kDuplicatesCaption, false);
    controls_.letterListButton =
        MakeButton(this, "重复字母表按钮", 501, 275, 140, 32, texts::kLetterListCaption, false);

    controls_.rawOption = MakeOption(this, "单选框2", 30, texts::kRawResultsCaption);
    controls_.filterOption = MakeOption(this, "单选框1", 5, texts::kFilterResultsCaption);
    auto* options = new QButtonGroup(this);
    options->addButton(controls_.rawOption);
    options->addButton(controls_.filterOption);
    controls_.rawOption->setChecked(true);

    controls_.statusLabel = Place(new ClickLabel(this), "信息透明标签", 500, 56, 140, 24);
    SetText(controls_.statusLabel, texts::kStatusInitial);
    QFont songFont(GbkToQString(texts::kSongTypeface));
    songFont.setPixelSize(15);
    songFont.setWeight(QFont::Normal);
    controls_.statusLabel->setFont(songFont);
    Colour(controls_.statusLabel, QPalette::WindowText, QColor(255, 0, 0));

    controls_.clock = new QTimer(this);
    controls_.clock->setObjectName(QString::fromUtf8("时钟1"));
    controls_.clock->setInterval(kClockPeriodMs);

    controls_.browserBox = Place(new BrowserBox(this), "超文本浏览框1", 0, 34, 500, 280);
    controls_.saveButton = MakeButton(this, "保存现题库按钮", 501, 235, 140, 32, texts::kSaveCaption, true);
    controls_.enterButton = MakeButton(this, "录入按钮", 501, 194, 140, 32, texts::kEnterCaption, false);
    controls_.answerBox =
        MakeEditBox(this, "答案录入编辑框", 502, 153, 140, 32, texts::kAnswerBoxInitial, false);
    controls_.questionBox =
        MakeEditBox(this, "题目录入编辑框", 502, 112, 140, 32, texts::kQuestionBoxInitial, false);

    controls_.countLabel = Place(new ClickLabel(this), "透明标签1", 435, 4, 60, 24);
    SetText(controls_.countLabel, texts::kCountInitial);
    controls_.countLabel->KeepNumber();
    Colour(controls_.countLabel, QPalette::WindowText, Qt::black);

    controls_.hitList = Place(new HitList(this), "列表框1", 0, 32, 500, 280);
    controls_.hitList->setFocusPolicy(Qt::ClickFocus);

    controls_.searchBox = MakeEditBox(this, "搜索编辑框", 30, 1, 400, 30, texts::kSearchBoxInitial, true);
    controls_.searchBox->setAlignment(Qt::AlignCenter);
    controls_.searchBox->SetHint(GbkToQString(texts::kSearchBoxInitial));

    setTabOrder(controls_.searchBox, controls_.questionBox);
    setTabOrder(controls_.questionBox, controls_.answerBox);
    controls_.searchBox->setFocus();
}

void MainWindow::BuildListMenu() {
    controls_.listMenu = new QMenu(this);
    controls_.listMenu->setObjectName(QString::fromUtf8("列表框菜单"));
    controls_.listMenu->setTitle(GbkToQString(texts::kListMenuTitle));
    for (std::string_view item : {texts::kMenuRecordUsage, texts::kMenuRecordError, texts::kMenuModify,
                                  texts::kMenuDeleteDuplicates, texts::kMenuDelete, texts::kMenuDeleteAll})
        controls_.listMenu->addAction(GbkToQString(item));
}

void MainWindow::PlaceOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kOuterSize.width() / 2, kOuterSize.height() / 2));
}

// The frame's size is known only once a window manager has framed the window; the client area
// then shrinks so that the frame and the client together keep the fixed outer size.
void MainWindow::FitOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == frameExtra_ || frame.width() < 0 || frame.height() < 0) return;
    frameExtra_ = frame;
    setFixedSize((kOuterSize - frame).expandedTo(kControlsExtent));
}

// The icon the window manager shows goes to it right after the window's first paint: made with
// the window, its five sizes would delay that paint by several milliseconds.
bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) FitOuterSize();
    if (event->type() == QEvent::Paint && !iconQueued_) {
        iconQueued_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
    }
    return handled;
}

} // namespace zhidu
