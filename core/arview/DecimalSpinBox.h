// A number box that takes the decimal point as well as the decimal separator of its locale: in Spanish
// "0,3" and "0.3" are both three tenths (the plain box reads "0.3" as 3, the point being the group
// separator there). For every box where users type numbers with decimals.
#pragma once

#include <QDoubleSpinBox>

class QLocale;

class DecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    // The text with every "." read as the locale's decimal separator.
    static QString withLocaleDecimal(const QString& text, const QLocale& locale);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
};
