// davaro2000 - engineering calculator for process plant design.
// The smallest Qt Core program that answers --version: the bar for davaro-calc's fixed cost.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::fputs("1.0\n", stdout);
    return 0;
}
