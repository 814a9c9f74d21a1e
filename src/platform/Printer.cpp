#include "platform/Printer.h"

#include "draw/CanvasPainter.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace zovek {

struct HostPrinter::Job
{
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    double y = 0;  // top of the next text line, device pixels
    std::string where;
};

HostPrinter::HostPrinter(std::function<std::string()> folder, std::function<void(const std::string &)> where)
    : m_folder(std::move(folder)), m_where(std::move(where))
{}

HostPrinter::~HostPrinter()
{
    endDoc();
}

// Any face name is taken: fontconfig finds the nearest installed face for it.
bool HostPrinter::setFontName(const std::string &name)
{
    if (name.empty())
        return false;
    m_fontName = name;
    return true;
}

bool HostPrinter::setFontSize(double points)
{
    if (!(points > 0))
        return false;
    m_fontSize = points;
    return true;
}

bool HostPrinter::setFontBold(bool bold)
{
    m_bold = bold;
    return true;
}

void HostPrinter::beginJob()
{
    if (m_job)
        return;
    auto job = std::make_unique<Job>();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        job->where = "printer " + info.printerName().toStdString();
    } else {
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        // One file per job: the first free number, so a job never overwrites another.
        const QDir dir(QString::fromStdString(m_folder ? m_folder() : std::string()));
        QString path;
        for (int n = 1;; ++n) {
            path = dir.absoluteFilePath(QStringLiteral("ZOVEK-print-%1.pdf").arg(n));
            if (!QFileInfo::exists(path))
                break;
        }
        job->printer->setOutputFileName(path);
        job->where = path.toStdString();
    }
    job->painter.begin(job->printer.get());
    m_job = std::move(job);
}

void HostPrinter::printLine(const std::string &text, int column)
{
    beginJob();
    QFont font(QString::fromStdString(m_fontName));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(m_fontSize);
    font.setBold(m_bold);
    QPainter &p = m_job->painter;
    p.setFont(font);
    const QFontMetricsF fm(font, m_job->printer.get());
    const QRectF page = m_job->printer->pageLayout().paintRectPixels(m_job->printer->resolution());
    if (m_job->y + fm.height() > page.height()) {
        m_job->printer->newPage();
        m_job->y = 0;
    }
    const double x = column * fm.horizontalAdvance(QLatin1Char('0'));
    p.drawText(QPointF(x, m_job->y + fm.ascent()), QString::fromStdString(text));
    m_job->y += fm.height();
}

void HostPrinter::newPage()
{
    beginJob();
    m_job->printer->newPage();
    m_job->y = 0;
}

void HostPrinter::endDoc()
{
    if (!m_job)
        return;
    m_job->painter.end();
    m_lastJob = m_job->where;
    m_job.reset();
    if (m_where)
        m_where(m_lastJob);
}

void HostPrinter::printImage(const Canvas &image)
{
    endDoc();
    beginJob();
    const QRectF page = m_job->printer->pageLayout().paintRectPixels(m_job->printer->resolution());
    // The whole drawing, as large as the page's width or height allows.
    const double scale = std::min(page.width() / std::max(1.0, image.width()),
                                  page.height() / std::max(1.0, image.height()));
    paintCanvas(m_job->painter, image, scale);
    endDoc();
}

void HostPrinter::printWindowImage(const WindowImage &image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        throw PrinterError("the window's image is empty");
    endDoc();
    beginJob();
    if (!m_job->painter.isActive()) {
        m_job.reset();
        throw PrinterError("the printer could not start the job");
    }
    const QImage picture(reinterpret_cast<const uchar *>(image.pixels.data()), image.width, image.height,
                         image.width * 4, QImage::Format_ARGB32);
    const QRectF page = m_job->printer->pageLayout().paintRectPixels(m_job->printer->resolution());
    // The window's size on paper as on a 96-dpi screen, shrunk only when the page is smaller.
    const double natural = m_job->printer->resolution() / 96.0;
    const double scale = std::min({natural, page.width() / image.width, page.height() / image.height});
    m_job->painter.drawImage(QRectF(0, 0, image.width * scale, image.height * scale), picture);
    endDoc();
}

} // namespace zovek
