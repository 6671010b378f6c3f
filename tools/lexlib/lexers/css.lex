object LexCSS: TLibSyntAnalyzer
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
      DisplayName = 'At-rule'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clPurple
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Property'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Value'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 10834180
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Element selector'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Class selector'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 10059558
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Id selector'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 10059558
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Attribute selector'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Pseudo selector'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clPurple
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
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*([^*<]|\*(?!/)|<(?!/style))*(\*/)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"([^"\\\r\n<]|\\(\r\n|[\s\S])|<(?!/style))*"?|''([^''\\\r\n<]|\\(\r\n|[\s\S])|<(?!/style))*''?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'at-rule with nested rules'
      StyleName = 'At-rule'
      StatesAdd = 32
      TokenType = 10
      Expression = '@(media|supports|document|-moz-document|container|layer|scope|starting-style|(-[a-z]+-)?keyframes)(?![\w-])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'at-rule'
      StyleName = 'At-rule'
      TokenType = 10
      Expression = '@[\w-]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'rules block open'
      StyleName = 'Symbol'
      StatesRemove = 32
      StatesPresent = 32
      TokenType = 3
      Expression = '\{'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'declaration block open'
      StyleName = 'Symbol'
      StatesAdd = 16
      TokenType = 3
      Expression = '\{'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'block close'
      StyleName = 'Symbol'
      StatesRemove = 48
      TokenType = 3
      Expression = '\}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'statement end'
      StyleName = 'Symbol'
      StatesRemove = 32
      TokenType = 3
      Expression = ';'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'url'
      StyleName = 'String'
      TokenType = 4
      Expression = '(?<=\burl\()\s*[^)\"''\s][^)<]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float'
      StyleName = 'Number'
      TokenType = 6
      Expression = '[+\-]?(\d{0,4000}\.\d{1,4000})(e[+\-]?\d{1,4000})?(%|[a-z]{1,4000})?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'integer'
      StyleName = 'Number'
      TokenType = 5
      Expression = '[+\-]?\d{1,4000}(e[+\-]?\d{1,4000})?(%|[a-z]{1,4000})?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'colour'
      StyleName = 'Number'
      StatesPresent = 16
      TokenType = 7
      Expression = '\#\h{1,4000}(?![\w-])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'important'
      StyleName = 'Keyword'
      TokenType = 10
      Expression = '!\s*important\b'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'property'
      StyleName = 'Property'
      StatesPresent = 16
      TokenType = 10
      Expression = '-{0,2}[a-z_][\w-]{0,4000}(?=\s*:)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'value'
      StyleName = 'Identifier'
      StatesPresent = 16
      TokenType = 2
      Expression = '-{0,2}[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'media feature'
      StyleName = 'Identifier'
      StatesPresent = 32
      TokenType = 2
      Expression = '-{0,2}[a-z_][\w-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'id selector'
      StyleName = 'Id selector'
      TokenType = 14
      Expression = '\#-?[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'class selector'
      StyleName = 'Class selector'
      TokenType = 12
      Expression = '\.-?[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'pseudo selector'
      StyleName = 'Pseudo selector'
      StatesAbsent = 16
      TokenType = 12
      Expression = '::?-?[a-z_][\w-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute selector'
      StyleName = 'Attribute selector'
      TokenType = 12
      Expression = '(?<=\[\s*)-?[a-z_][\w-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'function'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '-{0,2}[a-z_][\w-]{0,4000}(?=\()'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'element selector'
      StyleName = 'Element selector'
      TokenType = 16
      Expression = '-?[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'operator'
      StyleName = 'Symbol'
      TokenType = 15
      Expression = '[~|^$*]=|[,:/()=*+>~\[\]|&%!<.\-@]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Values'
      StyleName = 'Value'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'absolute'
            'all'
            'alternate'
            'alternate-reverse'
            'and'
            'aqua'
            'auto'
            'backwards'
            'baseline'
            'black'
            'block'
            'block-end'
            'block-start'
            'blue'
            'bold'
            'bolder'
            'border-box'
            'both'
            'bottom'
            'break-all'
            'break-word'
            'capitalize'
            'center'
            'circle'
            'clip'
            'collapse'
            'column'
            'column-reverse'
            'contain'
            'content-box'
            'contents'
            'cover'
            'crosshair'
            'currentcolor'
            'cursive'
            'dashed'
            'decimal'
            'default'
            'dense'
            'disc'
            'dotted'
            'double'
            'ease'
            'ease-in'
            'ease-in-out'
            'ease-out'
            'ellipsis'
            'end'
            'fallback'
            'fantasy'
            'fill'
            'fit-content'
            'fixed'
            'flex'
            'flex-end'
            'flex-start'
            'flow-root'
            'forwards'
            'fuchsia'
            'grab'
            'grabbing'
            'gray'
            'green'
            'grid'
            'groove'
            'help'
            'hidden'
            'infinite'
            'inherit'
            'initial'
            'inline'
            'inline-block'
            'inline-flex'
            'inline-grid'
            'inset'
            'inside'
            'italic'
            'keep-all'
            'landscape'
            'large'
            'larger'
            'left'
            'lighter'
            'lime'
            'line-through'
            'linear'
            'list-item'
            'lowercase'
            'ltr'
            'maroon'
            'max-content'
            'medium'
            'middle'
            'min-content'
            'monospace'
            'move'
            'navy'
            'no-repeat'
            'none'
            'normal'
            'not'
            'not-allowed'
            'nowrap'
            'oblique'
            'olive'
            'only'
            'optional'
            'or'
            'orange'
            'outset'
            'outside'
            'overline'
            'padding-box'
            'paused'
            'pointer'
            'portrait'
            'pre'
            'pre-line'
            'pre-wrap'
            'print'
            'progress'
            'purple'
            'red'
            'relative'
            'repeat'
            'repeat-x'
            'repeat-y'
            'reverse'
            'revert'
            'ridge'
            'right'
            'round'
            'row'
            'row-reverse'
            'rtl'
            'running'
            'sans-serif'
            'screen'
            'scroll'
            'self-end'
            'self-start'
            'separate'
            'serif'
            'silver'
            'small'
            'smaller'
            'smooth'
            'solid'
            'space'
            'space-around'
            'space-between'
            'space-evenly'
            'square'
            'start'
            'static'
            'step-end'
            'step-start'
            'sticky'
            'stretch'
            'sub'
            'super'
            'swap'
            'system-ui'
            'table'
            'table-caption'
            'table-cell'
            'table-row'
            'teal'
            'text'
            'text-bottom'
            'text-top'
            'thick'
            'thin'
            'top'
            'transparent'
            'ui-monospace'
            'underline'
            'unset'
            'uppercase'
            'visible'
            'wait'
            'white'
            'wrap'
            'wrap-reverse'
            'x-large'
            'x-small'
            'xx-large'
            'xx-small'
            'yellow')
          TokenTypes = 4
          IgnoreCase = True
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      TokenType = 10
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '/\*\s*\#?region\b')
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
            '/\*\s*\#?endregion\b')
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
            '/\*[^\r\n]*[\r\n]')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '/*...*/'
      NoEndRule = True
    end
    item
      DisplayName = 'Rule'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965237
        end
        item
          CondType = tcNotEqual
          TokenTypes = 4294965237
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      NameFmt = '%S-1~[{]1'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S-1~[{]1 {...}'
    end
    item
      DisplayName = 'Rule at text start'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end>
      IdentIndex = 1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      NameFmt = '%S1'
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      DrawStaple = True
      CollapseFmt = '{...}'
    end
    item
      DisplayName = 'Brace end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 8
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Parenthesis'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 32768
        end>
      BlockEnd = 'Parenthesis end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Parenthesis end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 32768
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Square bracket'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 32768
        end>
      BlockEnd = 'Square bracket end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Square bracket end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 32768
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end>
  CodeTemplates = <
    item
      Name = 'media'
      Description = 'media query'
      Code.Strings = (
        '@media (max-width: 600px) {'
        '  |'
        '}')
    end
    item
      Name = 'flex'
      Description = 'flex container'
      Code.Strings = (
        'display: flex;'
        'justify-content: space-between;'
        'align-items: center;|')
    end
    item
      Name = 'grid'
      Description = 'grid container'
      Code.Strings = (
        'display: grid;'
        'grid-template-columns: repeat(|3, 1fr);'
        'gap: 1rem;')
    end
    item
      Name = 'font'
      Description = 'font face'
      Code.Strings = (
        '@font-face {'
        '  font-family: "|Name";'
        '  src: url("font.woff2") format("woff2");'
        '}')
    end
    item
      Name = 'keyframes'
      Description = 'animation keyframes'
      Code.Strings = (
        '@keyframes |name {'
        '  from { opacity: 0; }'
        '  to { opacity: 1; }'
        '}')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '/* Sample style sheet */'
    '@import url("base.css");'
    ''
    'body, html {'
    '  margin: 0;'
    '  font: 14px/1.5 "Liberation Sans", sans-serif;'
    '}'
    ''
    '#main > .item:hover::before {'
    '  color: #c33;'
    '  width: calc(100% - 2.5em) !important;'
    '}'
    ''
    '@media screen and (max-width: 600px) {'
    '  a[href^="http"] { text-decoration: none; }'
    '}')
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
    'Separator'
    'Element')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'css'
  LexerName = 'Web::Style sheets'
  Notes.Strings = (
    'State bits: 16 inside a declaration block, 32 in the prelude of an at-rule whose block holds rules.'
    'Strings and comments stop before "</style": inside an HTML document the sheet ends there, as in a browser.'
    'Token types 1 (comment), 3 ({ } ;) and 11 (tags of an embedding document) end a selector; every other type may be part of one.')
  Charset = DEFAULT_CHARSET
end
