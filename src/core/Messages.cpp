#include "core/Messages.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace msg {

QString cannotRead(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, reason);
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, reason);
}

QString cannotEnterFolder(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось перейти в папку «%1»: %2").arg(path, reason);
}

QString cannotCreateFolder(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось создать папку «%1»: %2").arg(path, reason);
}

QString cannotStart(const QString& program, const QString& reason) {
    return QStringLiteral("Не удалось запустить «%1»: %2").arg(program, reason);
}

QString programNotFound(const QString& program) {
    return QStringLiteral("Программа «%1» не найдена. Проверьте папки в окне «Параметры».")
        .arg(program);
}

QString noTerminal() {
    return QStringLiteral("Не найдена программа терминала (X-Terminal). Укажите терминал в окне "
                          "«Параметры».");
}

QString notRegularFile(unsigned mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("это именованный канал, а не обычный файл");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство, а не обычный файл");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет, а не обычный файл");
    return QStringLiteral("это не обычный файл");
}

QString reason(int errnum) {
    switch (errnum) {
    case ENOENT:
        return QStringLiteral("нет такого файла или каталога");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case EISDIR:
        return QStringLiteral("это каталог");
    case ENOTDIR:
        return QStringLiteral("не является каталогом");
    case ENOSPC:
        return QStringLiteral("нет места на устройстве");
    case EROFS:
        return QStringLiteral("файловая система только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOEXEC:
        return QStringLiteral("неверный формат исполняемого файла");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EDQUOT:
        return QStringLiteral("превышена квота");
    case EBUSY:
        return QStringLiteral("устройство или ресурс занято");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

} // namespace msg
