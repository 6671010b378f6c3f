// Reads each file named on the command line the way the program reads its XML data files
// and builds the tree; with --count prints the number of elements and attributes.
// Exit status 1 when a file cannot be read.

#include "storage/LumFMXMLReader.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    bool count = false;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--count") {
            count = true;
            continue;
        }
        try {
            TXMLDocument doc;
            doc.LoadFromFile(arg);
            doc.setActive(true);
            if (count) {
                long elements = 0;
                long attributes = 0;
                std::vector<const IXMLNode*> pending;
                for (const IXMLNode* n = doc.DocumentElement(); n; n = n->NextSibling())
                    pending.push_back(n);
                while (!pending.empty()) {
                    const IXMLNode* n = pending.back();
                    pending.pop_back();
                    ++elements;
                    attributes += n->AttributeNodes()->Count();
                    for (int c = 0; c < n->ChildNodes()->Count(); ++c)
                        pending.push_back(n->ChildNodes()->Nodes(c));
                }
                std::printf("%s: %ld elements, %ld attributes\n", argv[i], elements, attributes);
            }
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    return status;
}
