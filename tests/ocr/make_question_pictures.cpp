// Draws the recognition test set: questions of the built-in banks (answers left out) as a screen
// would show them, in several Noto CJK faces from 14 to 32 pixels, on light and dark grounds,
// some with a question number or a type tag in front and options after them. Writes the PNG
// files and expected.tsv (file name, tab, the bank line as the search lists it) into FOLDER.
//   make_question_pictures FOLDER [COUNT]
#include "bank/embedded_banks.h"
#include "platform/gbk_codec.h"
#include "search/search.h"
#include "text/entry_format.h"
#include "text/gbk_text.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <random>

namespace {

using namespace zhidu;

struct Question {
    QString text;   // the question part of the line
    QString listed; // the line as the search lists it
    QString answer;
};

GbkText QuestionPart(std::string_view line) {
    const TextPos open = FindText(line, kOpenMark);
    return open > 0 ? TextLeft(line, open - 1) : GbkText(line);
}

// Lines whose question occurs once in both banks, so that the right line is beyond doubt.
std::vector<Question> UniqueQuestions() {
    std::map<GbkText, int> seen;
    const TextList main = SplitText(DefaultBank(), "\r\n"), check = SplitText(SecondBank(), "\r\n");
    for (const TextList* bank : {&main, &check})
        for (const GbkText& line : *bank)
            ++seen[QuestionPart(line)];
    std::vector<Question> questions;
    for (const TextList* bank : {&main, &check}) {
        for (const GbkText& line : *bank) {
            const GbkText question = QuestionPart(line);
            if (line.empty() || seen[question] != 1 || TextLength(question) < 6) continue;
            const GbkText listed = bank == &main ? line : JoinTexts({kCheckBankPrefix, line});
            questions.push_back(
                {GbkToQString(question), GbkToQString(listed), GbkToQString(ExtractAnswer(line))});
        }
    }
    return questions;
}

struct Look {
    QString family;
    bool bold;
    int pixels;
    bool dark;
};

QImage Draw(const QStringList& lines, const Look& look) {
    QFont font(look.family);
    font.setPixelSize(look.pixels);
    font.setBold(look.bold);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int margin = look.pixels / 2 + 4, lineStep = metrics.lineSpacing() + look.pixels / 3;
    QImage image(width + 2 * margin, lineStep * static_cast<int>(lines.size()) + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(look.dark ? QColor(0x20, 0x24, 0x2c) : QColor(0xfa, 0xfa, 0xf5));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(look.dark ? QColor(0xe8, 0xe8, 0xe0) : QColor(0x18, 0x18, 0x18));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(margin, margin + i * lineStep + metrics.ascent(), lines[i]);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: make_question_pictures FOLDER [COUNT]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    std::vector<Question> questions = UniqueQuestions();
    std::mt19937 random(16);
    std::shuffle(questions.begin(), questions.end(), random);

    const QString families[] = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("Noto Sans Mono CJK SC")};
    const QString prefixes[] = {
        {}, QStringLiteral("12. "), QString::fromUtf8("【单选题】"), QString::fromUtf8("第3题 ")};
    QFile expected(folder + QStringLiteral("/expected.tsv"));
    if (!expected.open(QIODevice::WriteOnly)) return 1;
    for (int i = 0; i < count && i < static_cast<int>(questions.size()); ++i) {
        const Question& q = questions[i];
        const Look look{families[i % 3], i % 5 == 4, 14 + static_cast<int>(random() % 19), i % 2 == 1};
        QString options;
        for (char letter : {'A', 'B', 'C', 'D'})
            options += QStringLiteral("%1.%2  ")
                           .arg(QChar(letter))
                           .arg(questions[(i + 1 + letter) % questions.size()].answer);
        QStringList lines{prefixes[i % 4] + q.text};
        if (i % 6 == 0) lines[0] += QStringLiteral("  ") + options.trimmed();
        if (i % 6 == 3) lines << options.trimmed();
        const QString name = QStringLiteral("q%1.png").arg(i, 3, 10, QChar('0'));
        if (!Draw(lines, look).save(folder + QLatin1Char('/') + name)) return 1;
        expected.write((name + QLatin1Char('\t') + q.listed + QLatin1Char('\n')).toUtf8());
    }
    return 0;
}
