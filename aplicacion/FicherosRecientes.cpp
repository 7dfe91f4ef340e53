// The recent-file list and its place in the settings.
#include "aplicacion/FicherosRecientes.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kClave = QStringLiteral("Recientes/ficheros");

// One spelling per file: absolute and clean, through links when the file exists.
QString Normalizada(const QString& ruta) {
    const QFileInfo info(ruta);
    const QString canonica = info.canonicalFilePath();
    return canonica.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonica;
}

// The list as the settings hold it now: another copy of the program may have changed it. A
// list edited by hand is taken without empty or repeated entries and cut to the maximum.
QStringList Leer() {
    QStringList lista;
    for (const QString& ruta : QSettings().value(kClave).toStringList()) {
        if (!ruta.isEmpty() && !lista.contains(ruta) &&
            lista.size() < CFicherosRecientes::kMaximo) {
            lista << ruta;
        }
    }
    return lista;
}

} // namespace

CFicherosRecientes::CFicherosRecientes(QObject* parent) : QObject(parent), lista_(Leer()) {}

void CFicherosRecientes::Anadir(const QString& ruta) {
    const QString normalizada = Normalizada(ruta);
    lista_ = Leer();
    lista_.removeAll(normalizada);
    lista_.prepend(normalizada);
    while (lista_.size() > kMaximo) {
        lista_.removeLast();
    }
    Guardar();
}

void CFicherosRecientes::Quitar(const QString& ruta) {
    lista_ = Leer();
    if (lista_.removeAll(ruta) + lista_.removeAll(Normalizada(ruta)) > 0) {
        Guardar();
    }
}

void CFicherosRecientes::Guardar() {
    QSettings ajustes;
    ajustes.setValue(kClave, lista_);
    ajustes.sync();
    emit Cambiada();
}
