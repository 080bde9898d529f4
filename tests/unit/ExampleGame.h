#pragma once
// A saved game of 2 x 2 pieces at level 0, its pieces turned every way and spilled: its exact bytes.
#include <QByteArray>

inline const QByteArray ExampleFile =
    "[Game]\r\nImage=C:\\Pictures\\Lake.bmp\r\nLevel=0\r\nSpilled=1\r\nCount=4\r\n"
    "Left offset=202\r\nRight offset=132\r\n"
    "[0]\r\nParent=1\r\nPetal top=0\r\nPetal right=2\r\nPetal bottom=-1\r\nPetal left=0\r\n"
    "Left=192\r\nTop=122\r\nOrientation=0\r\n"
    "[1]\r\nParent=0\r\nPetal top=-2\r\nPetal right=0\r\nPetal bottom=0\r\nPetal left=3\r\n"
    "Left=37\r\nTop=140\r\nOrientation=1\r\n"
    "[2]\r\nParent=1\r\nPetal top=0\r\nPetal right=0\r\nPetal bottom=1\r\nPetal left=-4\r\n"
    "Left=260\r\nTop=180\r\nOrientation=2\r\n"
    "[3]\r\nParent=0\r\nPetal top=0\r\nPetal right=0\r\nPetal bottom=4\r\nPetal left=-3\r\n"
    "Left=12\r\nTop=15\r\nOrientation=3\r\n";
