object LexHTML: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Comment'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGreen
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 1381795
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Number'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 5801481
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Keyword'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Identifier'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Preprocessor'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clOlive
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Tag'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Tag name'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Attribute'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Attribute value'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Id'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Entity'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clPurple
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'CDATA'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGray
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Tag pair'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 14744568
      FormatType = ftColor
    end
    item
      DisplayName = 'Unknown tag'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Brackets highlight'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 16771276
      FormatType = ftColor
    end
    item
      DisplayName = 'Marked block'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clHighlightText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 16775408
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGray
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 15790320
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
      DisplayName = 'attribute value rest'
      StyleName = 'Attribute value'
      StatesRemove = 2
      StatesPresent = 2
      TokenType = 4
      Expression = '([^"<]|<(?!\?))*("|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute value part'
      StyleName = 'Attribute value'
      StatesPresent = 2
      TokenType = 4
      Expression = '([^"<]|<(?!\?))+(?=<\?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute value rest single'
      StyleName = 'Attribute value'
      StatesRemove = 4
      StatesPresent = 4
      TokenType = 4
      Expression = '([^''<]|<(?!\?))*(''|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute value part single'
      StyleName = 'Attribute value'
      StatesPresent = 4
      TokenType = 4
      Expression = '([^''<]|<(?!\?))+(?=<\?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '<!--([^\-]|-(?!->))*(-->)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'cdata'
      StyleName = 'CDATA'
      TokenType = 9
      Expression = '<!\[CDATA\[([^\]]|\](?!\]>))*(\]\]>)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'declaration'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '<![a-z]([^>"''\[]|"[^"]*"|''[^'']*''|\[([^\]"'']|"[^"]*"|''[^'']*'')*\])*>?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'processing instruction'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '<\?([^?]|\?(?!>))*(\?>)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'end tag open'
      StyleName = 'Tag'
      StatesAdd = 1
      TokenType = 11
      Expression = '</(?=[a-z_:])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag open'
      StyleName = 'Tag'
      StatesAdd = 1
      TokenType = 11
      Expression = '<(?=[a-z_:])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag name'
      StyleName = 'Unknown tag'
      TokenType = 11
      Expression = '(?<=<|</)(?r)[\l_:][\w:.\-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag close'
      StyleName = 'Tag'
      StatesRemove = 1
      StatesPresent = 1
      TokenType = 11
      Expression = '/?>'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'Attribute value'
      StatesPresent = 1
      TokenType = 4
      Expression = '"([^"<]|<(?!\?))*"|''([^''<]|<(?!\?))*''|"([^"<]|<(?!\?))*\Z|''([^''<]|<(?!\?))*\Z'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute value start'
      StyleName = 'Attribute value'
      StatesAdd = 2
      StatesPresent = 1
      TokenType = 4
      Expression = '"([^"<]|<(?!\?))*(?=<\?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute value start single'
      StyleName = 'Attribute value'
      StatesAdd = 4
      StatesPresent = 1
      TokenType = 4
      Expression = '''([^''<]|<(?!\?))*(?=<\?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'unquoted value'
      StyleName = 'Attribute value'
      StatesPresent = 1
      TokenType = 4
      Expression = '(?<==\s*)[^\s"''<>=\x60]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute'
      StyleName = 'Attribute'
      StatesPresent = 1
      TokenType = 12
      Expression = '[^\s"''>/=<]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      StatesPresent = 1
      TokenType = 3
      Expression = '[=/]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'entity'
      StyleName = 'Entity'
      StatesAbsent = 1
      TokenType = 13
      Expression = '&(\#\d{1,4000}|\#x\h{1,4000}|(?r)[\l_][\w.\-]{0,4000});'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StatesAbsent = 1
      TokenType = 0
      Expression = '[^\s<&]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text symbol'
      StatesAbsent = 1
      TokenType = 0
      Expression = '[<&]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Known tags'
      StyleName = 'Tag name'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'a'
            'abbr'
            'acronym'
            'address'
            'applet'
            'area'
            'article'
            'aside'
            'audio'
            'b'
            'base'
            'basefont'
            'bdi'
            'bdo'
            'big'
            'blockquote'
            'body'
            'br'
            'button'
            'canvas'
            'caption'
            'center'
            'cite'
            'code'
            'col'
            'colgroup'
            'data'
            'datalist'
            'dd'
            'del'
            'details'
            'dfn'
            'dialog'
            'dir'
            'div'
            'dl'
            'dt'
            'em'
            'embed'
            'fieldset'
            'figcaption'
            'figure'
            'font'
            'footer'
            'form'
            'frame'
            'frameset'
            'h1'
            'h2'
            'h3'
            'h4'
            'h5'
            'h6'
            'head'
            'header'
            'hgroup'
            'hr'
            'html'
            'i'
            'iframe'
            'img'
            'input'
            'ins'
            'kbd'
            'label'
            'legend'
            'li'
            'link'
            'main'
            'map'
            'mark'
            'marquee'
            'math'
            'menu'
            'meta'
            'meter'
            'nav'
            'nobr'
            'noframes'
            'noscript'
            'object'
            'ol'
            'optgroup'
            'option'
            'output'
            'p'
            'param'
            'picture'
            'pre'
            'progress'
            'q'
            'rb'
            'rp'
            'rt'
            'rtc'
            'ruby'
            's'
            'samp'
            'script'
            'search'
            'section'
            'select'
            'slot'
            'small'
            'source'
            'span'
            'strike'
            'strong'
            'style'
            'sub'
            'summary'
            'sup'
            'svg'
            'table'
            'tbody'
            'td'
            'template'
            'textarea'
            'tfoot'
            'th'
            'thead'
            'time'
            'title'
            'tr'
            'track'
            'tt'
            'u'
            'ul'
            'var'
            'video'
            'wbr')
          TokenTypes = 2048
          IgnoreCase = True
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Id value'
      StyleName = 'Id'
      BlockType = btTagDetect
      ConditionList = <
        item
          TokenTypes = 16
        end
        item
          TagList.Strings = (
            '=')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            'id')
          TokenTypes = 4096
          IgnoreCase = True
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '<!--\s*\#?region\b')
          CondType = tcMask
          TokenTypes = 2
        end>
      BlockEnd = 'Region end'
      DisplayInTree = True
      HighlightPos = cpAny
      CollapseFmt = '%S0'
    end
    item
      DisplayName = 'Region end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '<!--\s*\#?endregion\b')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Comment fold'
      ConditionList = <
        item
          TagList.Strings = (
            '<!--[^\r\n]*[\r\n]')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '<!--...-->'
      NoEndRule = True
    end
    item
      DisplayName = 'Element with id and class'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294964735
        end
        item
          TagList.Strings = (
            'class')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'id')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            '(?!(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|keygen|command|basefont|frame|isindex)\Z)(?r)[\l_:][\w:.\-]*')
          CondType = tcStrictMask
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[id]0~S[id]-2 %S[class]0~S[class]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element with class and id'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'id')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294964735
        end
        item
          TagList.Strings = (
            'class')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            '(?!(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|keygen|command|basefont|frame|isindex)\Z)(?r)[\l_:][\w:.\-]*')
          CondType = tcStrictMask
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[class]0~S[class]-2 %S[id]0~S[id]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element with id'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'id')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            '(?!(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|keygen|command|basefont|frame|isindex)\Z)(?r)[\l_:][\w:.\-]*')
          CondType = tcStrictMask
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[id]0~S[id]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element with class'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294964735
        end
        item
          TagList.Strings = (
            'class')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            '(?!(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|keygen|command|basefont|frame|isindex)\Z)(?r)[\l_:][\w:.\-]*')
          CondType = tcStrictMask
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[class]0~S[class]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Landmark element'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'html'
            'head'
            'body'
            'header'
            'nav'
            'main'
            'section'
            'article'
            'aside'
            'footer'
            'form'
            'table'
            'template'
            'dialog')
          TokenTypes = 2048
          IgnoreCase = True
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            '(?!(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|keygen|command|basefont|frame|isindex)\Z)(?r)[\l_:][\w:.\-]*')
          CondType = tcStrictMask
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = False
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = False
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Tag end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '</')
          TokenTypes = 2048
        end>
      SameIdent = True
      DisplayInTree = False
      HighlightPos = cpAny
      AutoCloseInternal = True
    end>
  CodeTemplates = <
    item
      Name = 'html5'
      Description = 'HTML5 document'
      Code.Strings = (
        '<!DOCTYPE html>'
        '<html lang="pl">'
        '<head>'
        '  <meta charset="utf-8">'
        '  <meta name="viewport" content="width=device-width, initial-scale=1">'
        '  <title>|</title>'
        '</head>'
        '<body>'
        ''
        '</body>'
        '</html>')
    end
    item
      Name = 'a'
      Description = 'link'
      Code.Strings = (
        '<a href="|"></a>')
    end
    item
      Name = 'img'
      Description = 'image'
      Code.Strings = (
        '<img src="|" alt="">')
    end
    item
      Name = 'ul'
      Description = 'list'
      Code.Strings = (
        '<ul>'
        '  <li>|</li>'
        '</ul>')
    end
    item
      Name = 'table'
      Description = 'table'
      Code.Strings = (
        '<table>'
        '  <tr>'
        '    <th>|</th>'
        '  </tr>'
        '  <tr>'
        '    <td></td>'
        '  </tr>'
        '</table>')
    end
    item
      Name = 'css'
      Description = 'style sheet link'
      Code.Strings = (
        '<link rel="stylesheet" href="|style.css">')
    end
    item
      Name = 'script'
      Description = 'script element'
      Code.Strings = (
        '<script src="|"></script>')
    end
    item
      Name = 'form'
      Description = 'form'
      Code.Strings = (
        '<form action="|" method="post">'
        '  <input type="text" name="">'
        '  <button type="submit"></button>'
        '</form>')
    end>
  SubAnalyzers = <
    item
      DisplayName = 'PHP'
      AlwaysEnabled = True
      StartExpression = '<\?(php\b|=|(?=\s))'
      EndExpression = '\?>'
      SyntAnalyzer = LexPHPCode
      ToTextEnd = True
      IncludeBounds = True
    end
    item
      DisplayName = 'Style sheet'
      StartExpression = '<style\b[^>]*>'
      EndExpression = '</style\s*>'
      SyntAnalyzer = LexCSS
      ToTextEnd = True
    end
    item
      DisplayName = 'Script'
      StartExpression = '<script\b(?![^>]*\btype\s*=\s*["'']?[\w/+.\-]*(template|html|tmpl|handlebars|mustache|x-shader|text/plain))[^>]*>'
      EndExpression = '</script\s*>'
      SyntAnalyzer = LexJavaScript
      ToTextEnd = True
    end>
  SampleText.Strings = (
    '<!DOCTYPE html>'
    '<!-- Sample document -->'
    '<html lang="pl">'
    '<head>'
    '  <meta charset="utf-8">'
    '  <title>Przykład &amp; test</title>'
    '  <style>'
    '    body { color: #333; }'
    '  </style>'
    '</head>'
    '<body>'
    '  <div id="main" class="box">'
    '    <p>Text with <b>bold</b><br>line</p>'
    '    <img src="a.png" alt=''''>'
    '  </div>'
    '  <script>'
    '    document.title = "Ready";'
    '  </script>'
    '</body>'
    '</html>')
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
    'Tag'
    'Attribute'
    'Entity'
    'Id'
    'Separator')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'htm html xhtml shtml'
  LexerName = 'Web::HTML Documents'
  Notes.Strings = (
    'Embedded code: <style> is analysed by LexCSS, <script> by LexJavaScript, <?php ... ?> by LexPHPCode.'
    'State bits: 1 inside a tag, 2 and 4 inside an attribute value cut by PHP code.')
  Charset = DEFAULT_CHARSET
end
