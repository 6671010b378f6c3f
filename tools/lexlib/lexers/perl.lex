object LexPerl: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Comment'
      Font.Color = clGreen
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Color = clBlue
    end
    item
      DisplayName = 'Number'
      Font.Color = clTeal
    end
    item
      DisplayName = 'Keyword'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Color = clMaroon
    end
    item
      DisplayName = 'Identifier'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Variable'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Builtin'
      Font.Color = clTeal
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Regex'
      Font.Color = clOlive
    end
    item
      DisplayName = 'Documentation'
      Font.Color = clGray
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'Here document'
      Font.Color = clBlue
      BgColor = 16053492
    end
    item
      DisplayName = 'Bracket match'
      Font.Color = clNone
      Font.Style = [fsBold]
      BgColor = clSkyBlue
    end
    item
      DisplayName = 'Marked block'
      Font.Color = clHighlightText
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Color = clBlack
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      BgColor = clCream
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Color = clGray
      FormatType = ftColor
      BorderTypeLeft = blSolid
      BorderColorLeft = clGray
      BorderTypeTop = blSolid
      BorderColorTop = clGray
      BorderTypeRight = blSolid
      BorderColorRight = clGray
      BorderTypeBottom = blSolid
      BorderColorBottom = clGray
    end>
  TokenRules = <
    item
      DisplayName = 'comment pod'
      StyleName = 'Documentation'
      TokenType = 1
      Expression = '^=[a-z]\w*\b(?s).*?(^=cut\b[^\r\n]*|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment data'
      StyleName = 'Documentation'
      TokenType = 1
      Expression = '^__(END|DATA)__\b(?s).*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'here-document'
      StyleName = 'Here document'
      StatesAdd = 1
      TokenType = 4
      Expression =
        '<<~?[\x20\t]*(["'#39'\x60])([^\r\n]*?)\1(?s).*?(^[\x20\t]*\2$|\Z' +
        ')'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'here-document 2'
      StyleName = 'Here document'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 4
      Expression = '<<~?([a-z_]\w*)\b(?s).*?(^[\x20\t]*\1$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      StatesAdd = 1
      TokenType = 11
      Expression =
        '\$\#\$*[a-z_]\w*(::\w+)* | [$@]\$*(::)?[a-z_]\w*(::\w+)* | [' +
        '$@]\{\^?\w+\} | \$\^\w | \$\d+ | \$[&`'#39'+!@/\\,;.0<>\[\]$_:?\' +
        '-=%"~|^*]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hash variable'
      StyleName = 'Variable'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 11
      Expression = '[%&]\$*(::)?[a-z_]\w*(::\w+)*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '\#[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      StatesAdd = 1
      TokenType = 4
      Expression =
        '"[^"\\]*(\\[\s\S][^"\\]*)*"? | '#39'[^'#39'\\]*(\\[\s\S][^'#39'\\]*)*'#39'? ' +
        '| `[^`\\]*(\\[\s\S][^`\\]*)*`?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'quote-like'
      StyleName = 'String'
      StatesAdd = 1
      TokenType = 4
      Expression =
        '(?<![\w$@%&>:\-])(qq|qw|qx|q)(\s*([^\w\s{(\[<=,;)}\]>])(\\[\' +
        's\S]|[^\\])*?(\3|\Z) |\s*\{([^\{\}\\]|\\[\s\S]|\{([^\{\}\\]|' +
        '\\[\s\S])*\})*\}?|\s*\(([^\(\)\\]|\\[\s\S]|\(([^\(\)\\]|\\[\' +
        's\S])*\))*\)?|\s*\[([^\[\]\\]|\\[\s\S]|\[([^\[\]\\]|\\[\s\S]' +
        ')*\])*\]?|\s*\<([^\<\>\\]|\\[\s\S]|\<([^\<\>\\]|\\[\s\S])*\>' +
        ')*\>?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex'
      StyleName = 'Regex'
      StatesAdd = 1
      TokenType = 12
      Expression =
        '(?<![\w$@%&>:\-])(qr|m)(([^\w\s{(\[<=;)}\]>])(\\[\s\S]|[^\\]' +
        ')*?(\3|\Z) |\s*\{([^\{\}\\]|\\[\s\S]|\{([^\{\}\\]|\\[\s\S])*' +
        '\})*\}?|\s*\(([^\(\)\\]|\\[\s\S]|\(([^\(\)\\]|\\[\s\S])*\))*' +
        '\)?|\s*\[([^\[\]\\]|\\[\s\S]|\[([^\[\]\\]|\\[\s\S])*\])*\]?|' +
        '\s*\<([^\<\>\\]|\\[\s\S]|\<([^\<\>\\]|\\[\s\S])*\>)*\>?)[a-z' +
        ']*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'substitution'
      StyleName = 'Regex'
      StatesAdd = 1
      TokenType = 12
      Expression =
        '(?<![\w$@%&>:\-])(s|tr|y)(([^\w\s{(\[<=,;)}\]>])(\\[\s\S]|[^' +
        '\\])*?\3(\\[\s\S]|[^\\])*?(\3|\Z) |\s*\{([^\{\}\\]|\\[\s\S]|' +
        '\{([^\{\}\\]|\\[\s\S])*\})*\}\s*\{([^\{\}\\]|\\[\s\S]|\{([^\' +
        '{\}\\]|\\[\s\S])*\})*\}?|\s*\(([^\(\)\\]|\\[\s\S]|\(([^\(\)\' +
        '\]|\\[\s\S])*\))*\)\s*\(([^\(\)\\]|\\[\s\S]|\(([^\(\)\\]|\\[' +
        '\s\S])*\))*\)?|\s*\[([^\[\]\\]|\\[\s\S]|\[([^\[\]\\]|\\[\s\S' +
        '])*\])*\]\s*\[([^\[\]\\]|\\[\s\S]|\[([^\[\]\\]|\\[\s\S])*\])' +
        '*\]?)[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'substitution with commas'
      StyleName = 'Regex'
      StatesAdd = 1
      TokenType = 12
      Expression =
        '(?<![\w$@%&>:\-])s,([^,\\\r\n]|\\[^\r\n])*,([^,\\\r\n]|\\[^\' +
        'r\n])*,?[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex literal'
      StyleName = 'Regex'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 12
      Expression = '/([^/\\\r\n]|\\[^\r\n])*/[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 7
      Expression = '0x[\h_]+ | 0b[01_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 6
      Expression = '(\d[\d_]*)?\.\d[\d_]*(e[-+]?\d+)? | \d[\d_]*e[-+]?\d+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 5
      Expression = '\d[\d_]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'version'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 5
      Expression = 'v\d+(\.\d+)*(?![\w])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      StatesRemove = 1
      TokenType = 2
      Expression = '[a-z_]\w*(::\w+)*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'delimiter'
      StyleName = 'Symbol'
      StatesRemove = 1
      TokenType = 13
      Expression = '[{;]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'block end'
      StyleName = 'Symbol'
      StatesAdd = 1
      TokenType = 13
      Expression = '\}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'closing bracket'
      StyleName = 'Symbol'
      StatesAdd = 1
      TokenType = 3
      Expression = '[)\]]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      StatesRemove = 1
      TokenType = 3
      Expression =
        '<=> | \*\*=? | =~ | !~ | -> | \+\+ | -- | :: | \.\.\.? | &&=' +
        '? | \|\|=? | //=? | <<=? | >>=? | [<>!=]= | => | [-+*/%.&|^]' +
        '=? | [~!=<>?:,\\(\[@$%&]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Keywords'
      StyleName = 'Keyword'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'AUTOLOAD'
            'BEGIN'
            'CHECK'
            'DESTROY'
            'END'
            'INIT'
            'UNITCHECK'
            '__DATA__'
            '__END__'
            '__FILE__'
            '__LINE__'
            '__PACKAGE__'
            '__SUB__'
            'and'
            'cmp'
            'continue'
            'default'
            'do'
            'else'
            'elsif'
            'eq'
            'for'
            'foreach'
            'ge'
            'given'
            'goto'
            'gt'
            'if'
            'last'
            'le'
            'local'
            'lt'
            'my'
            'ne'
            'next'
            'no'
            'not'
            'or'
            'our'
            'package'
            'redo'
            'require'
            'return'
            'state'
            'sub'
            'unless'
            'until'
            'use'
            'when'
            'while'
            'x'
            'xor')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Builtins'
      StyleName = 'Builtin'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'abs'
            'accept'
            'alarm'
            'atan2'
            'bind'
            'binmode'
            'bless'
            'caller'
            'chdir'
            'chmod'
            'chomp'
            'chop'
            'chown'
            'chr'
            'chroot'
            'close'
            'closedir'
            'connect'
            'cos'
            'crypt'
            'dbmclose'
            'dbmopen'
            'defined'
            'delete'
            'die'
            'dump'
            'each'
            'eof'
            'eval'
            'evalbytes'
            'exec'
            'exists'
            'exit'
            'exp'
            'fc'
            'fcntl'
            'fileno'
            'flock'
            'fork'
            'format'
            'formline'
            'getc'
            'getlogin'
            'getpeername'
            'getpgrp'
            'getppid'
            'getpriority'
            'glob'
            'gmtime'
            'grep'
            'hex'
            'index'
            'int'
            'ioctl'
            'join'
            'keys'
            'kill'
            'lc'
            'lcfirst'
            'length'
            'link'
            'listen'
            'localtime'
            'lock'
            'log'
            'lstat'
            'map'
            'mkdir'
            'msgctl'
            'msgget'
            'msgrcv'
            'msgsnd'
            'oct'
            'open'
            'opendir'
            'ord'
            'pack'
            'pipe'
            'pop'
            'pos'
            'print'
            'printf'
            'prototype'
            'push'
            'quotemeta'
            'rand'
            'read'
            'readdir'
            'readline'
            'readlink'
            'readpipe'
            'recv'
            'ref'
            'rename'
            'reset'
            'reverse'
            'rewinddir'
            'rindex'
            'rmdir'
            'say'
            'scalar'
            'seek'
            'seekdir'
            'select'
            'semctl'
            'semget'
            'semop'
            'send'
            'setpgrp'
            'setpriority'
            'shift'
            'shmctl'
            'shmget'
            'shmread'
            'shmwrite'
            'shutdown'
            'sin'
            'sleep'
            'socket'
            'socketpair'
            'sort'
            'splice'
            'split'
            'sprintf'
            'sqrt'
            'srand'
            'stat'
            'study'
            'substr'
            'symlink'
            'syscall'
            'sysopen'
            'sysread'
            'sysseek'
            'system'
            'syswrite'
            'tell'
            'telldir'
            'tie'
            'tied'
            'time'
            'times'
            'truncate'
            'uc'
            'ucfirst'
            'umask'
            'undef'
            'unlink'
            'unpack'
            'unshift'
            'untie'
            'utime'
            'values'
            'vec'
            'wait'
            'waitpid'
            'wantarray'
            'warn'
            'write')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Sub'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8192
        end
        item
          CondType = tcSkip
          TokenTypes = 2072
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'sub')
          TokenTypes = 1024
        end>
      IdentIndex = -1
      BlockEnd = 'Block end'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = 'sub %s-1 {...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Package block'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8192
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'package')
          TokenTypes = 1024
        end>
      IdentIndex = 1
      BlockOffset = 2
      BlockEnd = 'Block end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = 'package %s1 {...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Package'
      ConditionList = <
        item
          TagList.Strings = (
            ';')
          TokenTypes = 8192
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'package')
          TokenTypes = 1024
        end>
      IdentIndex = 1
      BlockOffset = 2
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = 'package %s1; ...'
      SelfClose = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Block'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8192
        end>
      BlockEnd = 'Block end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Block end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 8192
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Multi-line token'
      ConditionList = <
        item
          TagList.Strings = (
            '='
            '<<')
          CondType = tcMask
          TokenTypes = 18
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      NoEndRule = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end>
      BlockEnd = 'Parentheses end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Parentheses end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brackets'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Brackets end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Brackets end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'header'
      Description = 'script header'
      Code.Strings = (
        '#!/usr/bin/perl'
        'use strict;'
        'use warnings;'
        ''
        '|')
    end
    item
      Name = 'sub'
      Description = 'subroutine'
      Code.Strings = (
        'sub | {'
        '    my ($self) = @_;'
        '}')
    end
    item
      Name = 'if'
      Description = 'conditional'
      Code.Strings = (
        'if (|) {'
        '}')
    end
    item
      Name = 'foreach'
      Description = 'loop over a list'
      Code.Strings = (
        'foreach my $item (|) {'
        '}')
    end
    item
      Name = 'while'
      Description = 'loop with condition'
      Code.Strings = (
        'while (|) {'
        '}')
    end
    item
      Name = 'open'
      Description = 'open a file'
      Code.Strings = (
        'open(my $fh, '#39'<'#39', |) or die "Cannot open: $!";')
    end
    item
      Name = 'pod'
      Description = 'documentation block'
      Code.Strings = (
        '=head1 NAME'
        ''
        '|'
        ''
        '=cut')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '#!/usr/bin/perl'
    'use strict;'
    'use warnings;'
    ''
    'package Counter;'
    ''
    'sub new {'
    '    my ($class, %args) = @_;'
    '    my $self = { count => $args{start} // 0, name => q{counter} };'
    '    return bless $self, $class;'
    '}'
    ''
    'sub words {'
    '    my ($text) = @_;'
    '    my @w = split /\s+/, $text;'
    '    (my $t = $text) =~ s/^\s+//g;'
    '    return scalar(@w) + 0x10 + 1.5e3;'
    '}'
    ''
    'print <<"END";'
    'Total: $#ARGV'
    'END'
    ''
    '=head1 NAME'
    ''
    'Counter - a sample'
    ''
    '=cut')
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Identifier'
    'Symbol'
    'String'
    'Integer const'
    'Float const'
    'Hex const'
    'Char const'
    'Preprocessor'
    'Keyword'
    'Variable'
    'Regex'
    'Delimiter')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'pl pm'
  LexerName = 'Scripts::Perl'
  Notes.Strings = (
    'A "/" starts a pattern only where an operand is expected: state bit 1 is set by'
    'operands (variables, numbers, strings, closing brackets) and cleared by operators'
    'and barewords, so "$x / 2" divides and "split /,/" matches.'
    'Quote-like operators (q qq qw qx qr m s tr y) take bracket pairs or any other'
    'punctuation as delimiters; "=", ",", ";" and closing brackets never start one, so'
    'hash keys such as {s} and "y => 1" stay plain words.'
    'POD blocks, __END__ data and here-documents are single tokens that fold.'
    'Braces and the semicolon have a type of their own (13) so that the sub rule never'
    'crosses a statement or a block.')
  LineComment = '#'
  Charset = DEFAULT_CHARSET
end
