/*
 * Lets a decimal spin box accept "." as well as the locale's own decimal separator. Each "." is
 * rewritten to that separator before Qt's validation and parsing see the text.
 */
#include "DecimalSpinBox.h"

#include <QLocale>

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{}

QString DecimalSpinBox::withLocaleDecimal(const QString& text, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point == QLatin1String("."))
        return text;
    QString read = text;
    read.replace(QLatin1Char('.'), point);
    return read;
}

QValidator::State DecimalSpinBox::validate(QString& text, int& pos) const
{
    // The box shows the separator it reads, so the user sees "0,3" after typing "0.3".
    text = withLocaleDecimal(text, locale());
    return QDoubleSpinBox::validate(text, pos);
}

double DecimalSpinBox::valueFromText(const QString& text) const
{
    // Parsing goes through the same rewrite, so in a comma locale "0.3" is read as "0,3".
    return QDoubleSpinBox::valueFromText(withLocaleDecimal(text, locale()));
}
