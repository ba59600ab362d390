// F3 in a Wayland session, through the real window: the screen comes from a stand-in desktop
// portal on a bus of the test's own, and every way the portal fails shows in the status label.
#include "tests/support/private_bus.h"
#include "tests/ui/answer_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zhidu {
namespace {

using test::Gbk;
using test::Q;

class PortalCaptureTest : public test::AnswerTest {
  protected:
    PortalCaptureTest() {
        options::RememberRegion(QRect(0, 0, 120, 40));
        window_->ScreenAnswers().UseRecognizer(
            std::make_unique<test::GivenText>(Gbk("独坐幽篁里,下一句是什么?")));
        picture_ = QString::fromStdString((folder_.Path() / "screen.png").string());
        PlainScreen().save(picture_);
    }

    // F3 with the portal answering `response`, or with no portal at all.
    void CaptureThrough(std::optional<int> response) {
        test::PrivateBus bus;
        if (response) {
            const QJsonObject config{
                {"log", bus.LogPath()},
                {"screenshot", QJsonObject{{"picture", picture_}, {"copy", true}, {"response", *response}}}};
            bus.StartStandIn({QStringLiteral(ZHIDU_PORTAL_STAND_IN),
                              QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))},
                             QStringLiteral("org.freedesktop.portal.Desktop"));
        }
        window_->ScreenAnswers().UseCapture(MakePortalCapture(bus.Bus()));
        window_->CaptureRememberedRegion();
        WaitForAnswer();
    }

    QString picture_;
};

TEST_F(PortalCaptureTest, F3ReadsThePortalsScreenshotOrSaysWhyThereIsNone) {
    const struct {
        const char* what;
        std::optional<int> response;
        const char* status;
    } cases[] = {
        {"refused by the user", 1, "截屏被拒绝"},
        {"refused by the desktop", 2, "截屏被拒绝"},
        {"no portal", std::nullopt, "没有截屏门户"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        CaptureThrough(row.response);
        EXPECT_EQ(Status(), Q(row.status));
        EXPECT_TRUE(window_->isVisible());
    }
    CaptureThrough(0);
    EXPECT_EQ(Caption(), Q("答案:弹琴复长啸"));
    EXPECT_TRUE(window_->isVisible());
}

} // namespace
} // namespace zhidu
