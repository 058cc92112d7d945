// davaro2000 - engineering calculator for process plant design.
#pragma once

#include "platform/propertypage.h"

class QLabel;

// The last tab: the product title and nothing else to do.
class CAboutPage : public PropertyPage
{
    Q_OBJECT

public:
    explicit CAboutPage(QWidget *parent = nullptr);
    QLabel *titleLabel() const { return m_title; }

protected:
    void BuildControls() override;

private:
    QLabel *m_title = nullptr;
};
