/*
 * Answers three standard icon requests with SVG resources and passes the others, arguments
 * unchanged, to the proxied style.
 */
#include "app/svg_only_style.h"
#include <QIcon>

// QProxyStyle takes ownership of base, so the caller must not delete it.
SvgOnlyStyle::SvgOnlyStyle(QStyle *base) : QProxyStyle(base) {}

QIcon SvgOnlyStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(QStringLiteral(":/icons/more-horizontal.svg"));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(QStringLiteral(":/icons/more-vertical.svg"));
    case SP_DialogOkButton:
        return QIcon(QStringLiteral(":/icons/ok_check.svg"));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}
