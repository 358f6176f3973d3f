/*
 * Runs the pack loader with a Qt picture decoder, drops the loaded pack and turns its optional
 * fault into one line and an exit status.
 */
#include "app/main/checkpackcommand.h"

#include <QString>

#include "app/main/qtpicturedecoder.h"
#include "content/packloader.h"
#include "ui/qt/gbk.h"

namespace app {

int checkPackCommand(const std::string& folder, std::FILE* out) {
    QtPictureDecoder decoder;
    const content::PackLoad load = content::loadPackFolder(folder, &decoder);
    if (!load.fault) {
        std::fputs("ok\n", out);
        return 0;
    }
    const std::string& file = load.fault->file.empty() ? folder : load.fault->file;
    // One line a fault, whatever a decoder's message holds.
    QString problem = ui::qt::fromGbk(load.fault->problem);
    problem.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The file name is local 8-bit and the problem GBK, so both pass through QString before the
    // line is encoded.
    const QByteArray line = (QString::fromLocal8Bit(file) + QStringLiteral(": ") + problem).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), out);
    return 1;
}

}  // namespace app
