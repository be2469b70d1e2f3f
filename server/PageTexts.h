// The share server's pages in the languages of the programs: Spanish, English and Chinese, chosen by
// the browser's Accept-Language. The programs' own replies (XML) stay Spanish, as they show them as
// they come.
#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>

struct PageTexts
{
    QString lang; // the page's lang attribute
    QLocale locale;
    QString dateFormat;

    QString siteTitle;
    QString myScenes;
    QString sharedScenes;
    QString noOwnScenes;
    QString noScenes;
    QString columnScene;
    QString columnSize;
    QString columnDate;
    QString kindLabel;
    QString sizeLabel;
    QString dateLabel;
    QString kindViewer;
    QString kindMobile;
    QString download;
    QString scanToDownload;
    QString loopbackOnly; // the page's link reaches this computer only
    QString logIn;
    QString logInIntro;
    QString userName;
    QString password;
    QString wrongLogin;
    QString loginRefused; // too many failures: the same words, so that they tell nothing more
    QString forgotPassword;
    QString logOut;
    QString signedInAs; // %1: the user
    QString deleteScene;
    QString deleteQuestion;
    QString deleteWarning; // %1: the scene's name
    QString cancel;
    QString deleted;
    QString recoverTitle;
    QString recoverText;
    QString newVersionTitle;
    QString newVersionText; // %1: the release number
    QString notFoundTitle;
    QString notFoundText;
    QString serverErrorTitle;
    QString sessionNotSaved;
    QString busy;
};

enum class PageLanguage { Spanish, English, Chinese };

// The language an Accept-Language header asks for most ("zh-CN,zh;q=0.9,en;q=0.8" -> Chinese), among
// the three; Spanish when it names none of them.
PageLanguage pageLanguage(QByteArrayView acceptLanguage);
const PageTexts& pageTexts(PageLanguage language);
