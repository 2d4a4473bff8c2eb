#include "kit/StarPassword.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {
// The platform's style but for the mask character; a style rather than a style sheet,
// which would cost the login a good part of the time it takes to show.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}

void MaskWithStars(QLineEdit *field)
{
    field->setEchoMode(QLineEdit::Password);
    auto *stars = new StarPasswordStyle;
    stars->setParent(field);
    field->setStyle(stars);
}
