#pragma once
#include <QProxyStyle>

// The application's style with the pictures the windows take from it at start-up
// (the menu-bar extension arrows, the OK tick) drawn from our SVG files. The
// style's own are PNG files, and loading one makes Qt open every image-format
// plugin installed (with its libraries) to probe it; SVG pictures go through the
// icon engine alone.
class SvgOnlyStyle : public QProxyStyle {
public:
    explicit SvgOnlyStyle(QStyle *base);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
