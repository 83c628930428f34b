/*
 * Joins the private folder, service, topic and numeric user id into one path, so two users' names
 * differ even in a shared folder.
 */
#include "app/editor_link_name.h"

#include "app/private_socket.h"

#include <unistd.h>

namespace zeltra {

QString EditorLinkSocketName() {
    return PrivateSocketFolder() + QLatin1Char('/') + QLatin1String(kEditorLinkService) +
           QLatin1Char('-') + QLatin1String(kEditorLinkTopic) + QLatin1Char('-') +
           QString::number(::getuid());
}

} // namespace zeltra
