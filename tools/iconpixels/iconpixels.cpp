// Turns the toolbar and menu images into C++ arrays of ready pixels, so that the program makes
// its icons at start without an image reader:
//   varmo_iconpixels OUTPUT.cpp NAME=IMAGE.png ...
// NAME is the name the command table gives the image (":/icons/open.png"). IMAGE may also be one
// of Qt Widgets' own images (":/qt-project.org/styles/..."), which this tool links for that.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt Widgets registers its images when it is loaded; naming one of its symbols keeps the
    // library linked even where the linker drops libraries that are not used.
    (void)QWidget::staticMetaObject.className();
    if (argc < 2) {
        std::fprintf(stderr, "usage: varmo_iconpixels OUTPUT.cpp NAME=IMAGE.png ...\n");
        return 2;
    }
    QString code;
    QTextStream out(&code);
    out << "// Made at build time by varmo_iconpixels from the images in resources/icons.\n"
           "#include \"app/icon_pixels.h\"\n\nnamespace {\n";
    QString table;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QImage image = eq > 0 ? QImage(arg.mid(eq + 1)) : QImage();
        if (image.isNull()) {
            std::fprintf(stderr, "varmo_iconpixels: cannot read the image of %s\n", argv[i]);
            return 1;
        }
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << "const unsigned int pixels" << i << "[] = {";
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const unsigned int*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                out << (x % 8 == 0 ? "\n    " : " ") << "0x" << Qt::hex << line[x] << Qt::dec
                    << "u,";
        }
        out << "\n};\n";
        table += QStringLiteral("    {\"%1\", %2, %3, pixels%4},\n")
                     .arg(arg.left(eq))
                     .arg(pixels.width())
                     .arg(pixels.height())
                     .arg(i);
    }
    out << "} // namespace\n\nconst IconPixels kIconPixels[] = {\n"
        << table << "    {nullptr, 0, 0, nullptr}};\n";
    out.flush();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(code.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "varmo_iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
