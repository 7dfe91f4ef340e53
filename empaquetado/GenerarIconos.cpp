// Build tool: the program's desktop icon, as the program draws it, in the icon theme's sizes.
#include "aplicacion/Iconos.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("uso: generar_iconos CARPETA\n", stderr);
        return 2;
    }
    const QDir raiz(QString::fromLocal8Bit(argv[1]));
    for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString carpeta = QStringLiteral("hicolor/%1x%1/apps").arg(lado);
        const QString ruta = raiz.filePath(carpeta + QStringLiteral("/tolveapaneles.png"));
        if (!raiz.mkpath(carpeta) || !ImagenIcono(Icono::Nave, lado).save(ruta, "PNG")) {
            std::fprintf(stderr, "generar_iconos: no se puede escribir %s\n", qPrintable(ruta));
            return 1;
        }
    }
    return 0;
}
